/*
 * Keeps a whole number within its limits, moves it to a multiple of the increment and writes it
 * into the PostScript template. Text, reset and direct changes go through SetValue, which adjusts
 * the number and drops the cached code; PostScript then fills the template once and reuses the
 * result. The constructor stores the default as given, without this adjustment.
 */
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"

#include "PPDX/PPDObjects/ValueString.h"
#include "core/CStringUtils.h"

#include <climits>
#include <cstdlib>

PPDXRangeControl::PPDXRangeControl(const char* keyword, platform::StringRef translation,
                                   PPDXControlFlags flags, std::string tmpl, int32_t minimum,
                                   int32_t maximum, int32_t increment, int32_t defaultValue,
                                   bool visible)
    : PPDXControl(keyword, std::move(translation), std::move(flags), std::move(tmpl), visible,
                  nullptr),
      mValue(defaultValue), mMinimum(minimum), mMaximum(maximum), mIncrement(increment),
      mDefaultValue(defaultValue) {
    mType = kControlRange;
}

PPDXRangeControl::~PPDXRangeControl() = default;

void PPDXRangeControl::SetValue(int32_t value) {
    // The limits are applied first, then the number is cut toward zero to a multiple of the
    // increment. With limits 0 to 100 and an increment of 25, 130 becomes 100 and 60 becomes 50.
    // An increment of 0 skips the second step, which would otherwise divide by zero.
    int64_t limited = value;
    if (limited < mMinimum)
        limited = mMinimum;
    if (limited > mMaximum)
        limited = mMaximum;
    // 64-bit so that the smallest value and an increment of -1 cannot overflow.
    if (mIncrement != 0 && limited % mIncrement != 0)
        limited = static_cast<int64_t>(mIncrement) * (limited / mIncrement);
    mValue = static_cast<int32_t>(limited);
    mCodeCache.reset();
}

void PPDXRangeControl::ResetToDefaultValue() {
    SetValue(mDefaultValue);
}

platform::StringRef PPDXRangeControl::CopyCurrentControlValueString() const {
    // The longest value, "-2147483648", needs 12 bytes with its terminating zero.
    char text[16];
    return NewValueString(num2String(mValue, text));
}

void PPDXRangeControl::SetCurrentControlWithCFString(const platform::String* value) {
    std::string text = ValueText(value);
    // "12abc" is read as 12 and text without digits as 0. 5000000000 still fits here and is then
    // cut to 2147483647, where a direct cast to 32 bits would give an unrelated number.
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    // A number beyond 32 bits is limited like any other out-of-range value.
    if (number < INT32_MIN)
        number = INT32_MIN;
    if (number > INT32_MAX)
        number = INT32_MAX;
    SetValue(static_cast<int32_t>(number));
}

int32_t PPDXRangeControl::PostScript(char* buffer) {
    char text[16];
    num2String(mValue, text);
    if (Keyword() == nullptr)
        return 0;
    // An empty cache means that the value was set since the last call, that no code was made yet,
    // or that there is no template; in the last case the block gets empty code.
    if (!mCodeCache && !ControlPostScript().empty())
        mCodeCache = Inject(Keyword(), ControlPostScript(), text);
    return GeneratePSOutputData(buffer, mCodeCache ? *mCodeCache : std::string(), text);
}
