#pragma once

// The print-size rule of the constraint question: while "*KZPrintSize" has
// "SameAsPageSize" selected, the print size is whatever the page size is, so
// constraints on the print size are tested as if it were the current page
// size.

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

class KZOPPD;

// The keywords and the option the rule is about.
inline constexpr const char* kPrintSizeKeyword = "*KZPrintSize";
inline constexpr const char* kPageSizeKeyword = "*PageSize";
inline constexpr const char* kSameAsPageSize = "SameAsPageSize";

// ScopedPrintSizeAsPageSize: while it lives, the model's constraint facade sees
// the print size as the rule has it. When the model shows a "*KZPrintSize"
// choice with "SameAsPageSize" selected and a "*PageSize" control (both found
// under the current display options), the print size is set to the page
// size's current value (through SetCurrentControlWithCFString, which
// announces it; a page size the print size does not offer changes nothing);
// the destructor sets "SameAsPageSize" back. Otherwise it changes nothing.
//
// Use: { ScopedPrintSizeAsPageSize asPageSize(model); ask the facade; }
// Every question that must answer as the panel's does (KZOPPD::IsKVConstrained,
// the conflict explanations) asks inside one.
class ScopedPrintSizeAsPageSize {
public:
    explicit ScopedPrintSizeAsPageSize(KZOPPD& model);
    ~ScopedPrintSizeAsPageSize();
    ScopedPrintSizeAsPageSize(const ScopedPrintSizeAsPageSize&) = delete;
    ScopedPrintSizeAsPageSize& operator=(const ScopedPrintSizeAsPageSize&) = delete;

    // The print-size control while it follows the page size, else null.
    PPDXPopupControl* FollowingPrintSize() const { return mPrintSize; }

private:
    PPDXPopupControl* mPrintSize = nullptr;
};
