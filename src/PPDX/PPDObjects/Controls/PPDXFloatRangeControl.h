#pragma once

// A real-number option within a minimum and a maximum. Its PostScript is a
// template into which the value ("%9.4f") is put wherever the control's keyword
// stands between angle brackets.

#include "PPDX/PPDObjects/PPDXControl.h"

#include <optional>
#include <string>

class PPDXFloatRangeControl : public PPDXControl {
public:
    // tmpl is the PPD's code of the range line (bytes). The value starts as the
    // default, unchecked.
    PPDXFloatRangeControl(const char* keyword, platform::StringRef translation,
                          PPDXControlFlags flags, std::string tmpl, float minimum, float maximum,
                          float increment, float defaultValue, bool visible);
    ~PPDXFloatRangeControl() override;

    float GetValue() const { return mValue; }
    // Limits value to [minimum, maximum]; the value is not moved to the
    // increment's grid. A value that is not a number becomes the minimum.
    void SetValue(float value);
    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }
    float GetIncrement() const { return mIncrement; }
    float GetDefaultValue() const { return mDefaultValue; }

    void ResetToDefaultValue() override;
    // The value with "%f".
    platform::StringRef CopyCurrentControlValueString() const override;
    // SetValue of the real number at the start of the text (0 when there is none).
    void SetCurrentControlWithCFString(const platform::String* value) override;
    // The feature block of the value, with the template filled in; the filled-in
    // code is kept until the value changes.
    int32_t PostScript(char* buffer) override;

private:
    float mValue;
    float mMinimum;
    float mMaximum;
    float mIncrement;
    float mDefaultValue;
    std::optional<std::string> mCodeCache;
};
