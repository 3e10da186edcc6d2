#pragma once

#include <cstdint>

#include "core/CString.h"

// An error value: a numeric code, an optional description and whether the
// error is fatal to the operation that reported it.
class CError {
public:
    CError() = default;
    CError(int16_t code, const char* description, bool fatal);

    int16_t Code() const { return mCode; }
    // The description, or null when it is empty.
    const char* Description() const;
    // Replaces the description.
    void Description(const char* description);
    bool IsFatal() const { return mFatal; }

protected:
    int16_t mCode = 0;
    CString mDescription;
    bool mFatal = false;
};
