#pragma once

// An option with a fixed text value that the PPD states and nothing edits. Its
// PostScript is its code as is, without a feature block.

#include "PPDX/PPDObjects/PPDXControl.h"

#include <string>

class PPDXSpecialOption : public PPDXControl {
public:
    PPDXSpecialOption(const char* keyword, platform::StringRef translation, PPDXControlFlags flags,
                      const char* value, std::string code, bool visible);
    ~PPDXSpecialOption() override;

    // The value text ("" when there is none).
    const char* GetValue() const;

    // The value becomes "".
    void ResetToDefaultValue() override;
    // The value text.
    platform::StringRef CopyCurrentControlValueString() const override;
    // Changes nothing: the value is fixed by the PPD.
    void SetCurrentControlWithCFString(const platform::String* value) override;

private:
    CString mValue;
};
