/*
 * Keeps a two-state option as an integer and picks the matching text and code from it. Each
 * change, including the default applied at construction, goes through SetValue, which stores the
 * state before it reports the matching word. PostScript hands the code of the current state to the
 * base class, which builds the block.
 */
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"

#include "PPDX/PPDObjects/ValueString.h"

PPDXBooleanControl::PPDXBooleanControl(const char* keyword, platform::StringRef translation,
                                       PPDXControlFlags flags, bool visible,
                                       std::optional<CString> trueText, std::string trueCode,
                                       std::optional<CString> falseText, std::string falseCode,
                                       bool defaultValue, UIConstraints* constraints)
    : PPDXControl(keyword, std::move(translation), std::move(flags), std::string(), visible,
                  constraints),
      mDefaultValue(defaultValue ? 1 : 0), mTrueText(std::move(trueText)),
      mFalseText(std::move(falseText)), mTruePostScript(std::move(trueCode)),
      mFalsePostScript(std::move(falseCode)) {
    mType = kControlBoolean;
    // mValue starts at 0, so a default of True takes effect only through this call. Inside the
    // constructor it runs this class's own override.
    ResetToDefaultValue();
}

PPDXBooleanControl::~PPDXBooleanControl() = default;

void PPDXBooleanControl::SetValue(bool value) {
    mValue = value ? 1 : 0;
    UpdateKVCache(Keyword(), value ? "True" : "False");
}

void PPDXBooleanControl::ResetToDefaultValue() {
    SetValue(mDefaultValue != 0);
}

platform::StringRef PPDXBooleanControl::CopyCurrentControlValueString() const {
    return NewValueString(IsTrue() ? "True" : "False");
}

void PPDXBooleanControl::SetCurrentControlWithCFString(const platform::String* value) {
    // Text without that prefix, such as "Yes" or "1", selects False, while "TRUE" and "Truely"
    // select True.
    SetValue(ValueBeginsWithIgnoringCase(value, "True"));
}

int32_t PPDXBooleanControl::PostScript(char* buffer) {
    return IsTrue() ? GeneratePSOutputData(buffer, mTruePostScript, "True")
                    : GeneratePSOutputData(buffer, mFalsePostScript, "False");
}

const char* PPDXBooleanControl::TrueText() const {
    // The test avoids reading an empty optional. The returned text belongs to this control, so the
    // caller must not free it.
    return mTrueText ? static_cast<const char*>(*mTrueText) : nullptr;
}

const char* PPDXBooleanControl::FalseText() const {
    return mFalseText ? static_cast<const char*>(*mFalseText) : nullptr;
}
