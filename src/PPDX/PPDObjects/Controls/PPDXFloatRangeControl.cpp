/*
 * Keeps a real number within its limits and fills it into the PostScript template on demand. Text,
 * reset and direct changes pass through SetValue, which limits the number and drops the cached
 * code, and the next PostScript call builds the code again. Only the constructor stores a value
 * without limiting it.
 */
#include "PPDX/PPDObjects/Controls/PPDXFloatRangeControl.h"

#include "PPDX/PPDObjects/ValueString.h"
#include "core/CStringUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

PPDXFloatRangeControl::PPDXFloatRangeControl(const char* keyword, platform::StringRef translation,
                                             PPDXControlFlags flags, std::string tmpl,
                                             float minimum, float maximum, float increment,
                                             float defaultValue, bool visible)
    : PPDXControl(keyword, std::move(translation), std::move(flags), std::move(tmpl), visible,
                  nullptr),
      mValue(defaultValue), mMinimum(minimum), mMaximum(maximum), mIncrement(increment),
      mDefaultValue(defaultValue) {
    mType = kControlFloatRange;
}

PPDXFloatRangeControl::~PPDXFloatRangeControl() = default;

void PPDXFloatRangeControl::SetValue(float value) {
    // A NaN passes both limit tests unchanged and would reach the printer as
    // "nan"; it is treated as below the range.
    if (std::isnan(value))
        value = mMinimum;
    if (value < mMinimum)
        value = mMinimum;
    // The maximum is tested last, so it wins if the limits are crossed: with a minimum of 10 and a
    // maximum of 5, 7 becomes 10 and then 5.
    if (value > mMaximum)
        value = mMaximum;
    mValue = value;
    // The cached code contains the old number; if it stayed, PostScript would write the new value
    // in the option line above code for the old one.
    mCodeCache.reset();
}

void PPDXFloatRangeControl::ResetToDefaultValue() {
    SetValue(mDefaultValue);
}

platform::StringRef PPDXFloatRangeControl::CopyCurrentControlValueString() const {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(mValue));
    return NewValueString(text);
}

void PPDXFloatRangeControl::SetCurrentControlWithCFString(const platform::String* value) {
    std::string text = ValueText(value);
    // "2.5mm" is read as 2.5. Text without a number gives 0, which a minimum of 1 then raises to
    // 1.
    SetValue(std::strtof(text.c_str(), nullptr));
}

int32_t PPDXFloatRangeControl::PostScript(char* buffer) {
    char text[64];
    float2String(mValue, text);
    if (Keyword() == nullptr)
        return 0;
    // Without a template the cache stays empty, and the block is written with empty code.
    if (!mCodeCache && !ControlPostScript().empty())
        mCodeCache = Inject(Keyword(), ControlPostScript(), text);
    return GeneratePSOutputData(buffer, mCodeCache ? *mCodeCache : std::string(), text);
}
