#pragma once

// An option with the two values True and False (a Boolean UI option of the PPD).
// Every change of value is announced to the constraint facade.

#include "PPDX/PPDObjects/PPDXControl.h"

#include <cstdint>
#include <optional>
#include <string>

class PPDXBooleanControl : public PPDXControl {
public:
    // trueText / falseText are the translations of the two options as parsed (may
    // be absent); trueCode / falseCode their invocation code (bytes). The default
    // state is set and announced.
    PPDXBooleanControl(const char* keyword, platform::StringRef translation, PPDXControlFlags flags,
                       bool visible, std::optional<CString> trueText, std::string trueCode,
                       std::optional<CString> falseText, std::string falseCode, bool defaultValue,
                       UIConstraints* constraints);
    ~PPDXBooleanControl() override;

    bool IsTrue() const { return mValue != 0; }
    // Sets the state and announces (keyword, "True" or "False").
    void SetValue(bool value);
    bool GetDefaultValue() const { return mDefaultValue != 0; }

    void ResetToDefaultValue() override;
    // "True" or "False".
    platform::StringRef CopyCurrentControlValueString() const override;
    // True when the text begins with "True" in any mix of cases, else false.
    void SetCurrentControlWithCFString(const platform::String* value) override;
    // The feature block of the current state with that state's code.
    int32_t PostScript(char* buffer) override;

    // The parsed texts (null when absent) and codes of the two states.
    const char* TrueText() const;
    const char* FalseText() const;
    const std::string& TrueCode() const { return mTruePostScript; }
    const std::string& FalseCode() const { return mFalsePostScript; }

private:
    int32_t mValue = 0;
    int32_t mDefaultValue;
    std::optional<CString> mTrueText;
    std::optional<CString> mFalseText;
    std::string mTruePostScript;
    std::string mFalsePostScript;
};
