#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"

#include "PPDX/PPDObjects/ValueString.h"

PPDXSpecialOption::PPDXSpecialOption(const char* keyword, platform::StringRef translation,
                                     PPDXControlFlags flags, const char* value, std::string code,
                                     bool visible)
    : PPDXControl(keyword, std::move(translation), std::move(flags), std::move(code), visible,
                  nullptr),
      mValue(value) {
    mType = kControlSpecialOption;
}

PPDXSpecialOption::~PPDXSpecialOption() = default;

const char* PPDXSpecialOption::GetValue() const {
    const char* text = mValue;
    return text != nullptr ? text : "";
}

void PPDXSpecialOption::ResetToDefaultValue() {
    mValue = "";
}

platform::StringRef PPDXSpecialOption::CopyCurrentControlValueString() const {
    return NewValueString(GetValue());
}

void PPDXSpecialOption::SetCurrentControlWithCFString(const platform::String*) {
    // Saved values and the job-properties hand-off set every control from a string;
    // for this kind that is expected and silent (a line per call would only be
    // noise, and the tools' standard output carries their JSON).
}
