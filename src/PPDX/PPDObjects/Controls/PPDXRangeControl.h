#pragma once

// An integer option within a minimum and a maximum, on the grid of an increment.
// Its PostScript is a template into which the value is put wherever the control's
// keyword stands between angle brackets.

#include "PPDX/PPDObjects/PPDXControl.h"

#include <cstdint>
#include <optional>
#include <string>

class PPDXRangeControl : public PPDXControl {
public:
    // tmpl is the PPD's code of the range line (bytes). The value starts as the
    // default, unchecked.
    PPDXRangeControl(const char* keyword, platform::StringRef translation, PPDXControlFlags flags,
                     std::string tmpl, int32_t minimum, int32_t maximum, int32_t increment,
                     int32_t defaultValue, bool visible);
    ~PPDXRangeControl() override;

    int32_t GetValue() const { return mValue; }
    // Limits value to [minimum, maximum], then truncates it toward zero to a
    // multiple of the increment (which can leave the range: minimum 5 and
    // increment 10 turn 7 into 0). An increment of 0 keeps the limited value.
    void SetValue(int32_t value);
    int32_t GetMinimum() const { return mMinimum; }
    int32_t GetMaximum() const { return mMaximum; }
    int32_t GetIncrement() const { return mIncrement; }
    int32_t GetDefaultValue() const { return mDefaultValue; }

    void ResetToDefaultValue() override;
    // The value in decimal.
    platform::StringRef CopyCurrentControlValueString() const override;
    // SetValue of the integer at the start of the text (0 when there is none).
    void SetCurrentControlWithCFString(const platform::String* value) override;
    // The feature block of the value, with the template filled in; the filled-in
    // code is kept until the value changes.
    int32_t PostScript(char* buffer) override;

private:
    int32_t mValue;
    int32_t mMinimum;
    int32_t mMaximum;
    int32_t mIncrement;
    int32_t mDefaultValue;
    std::optional<std::string> mCodeCache;
};
