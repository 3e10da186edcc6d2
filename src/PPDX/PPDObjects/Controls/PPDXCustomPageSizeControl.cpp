/*
 * Holds a width and a height and converts the pair to and from one text with a space between the
 * numbers. What CopyCurrentControlValueString writes, SetCurrentControlWithCFString can read back,
 * to six decimals. The limits are stored beside the size but are not applied to it here.
 */
#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"

#include "PPDX/PPDObjects/ValueString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

PPDXCustomPageSizeControl::PPDXCustomPageSizeControl(const char* keyword, PPDXControlFlags flags,
                                                     float minWidth, float maxWidth,
                                                     float minHeight, float maxHeight)
    : PPDXControl(keyword, NewValueString("Custom Page Size"), std::move(flags), std::string(),
                  true, nullptr),
      mMinWidth(minWidth), mMaxWidth(maxWidth), mMinHeight(minHeight), mMaxHeight(maxHeight) {
    mType = kControlCustomPageSize;
}

PPDXCustomPageSizeControl::~PPDXCustomPageSizeControl() = default;

platform::StringRef PPDXCustomPageSizeControl::CopyCurrentControlValueString() const {
    char text[128];
    // A size of 612 by 792 gives "612.000000 792.000000". The largest floats take 47 characters
    // each with a sign, so the pair fits.
    std::snprintf(text, sizeof text, "%f %f", static_cast<double>(mWidth),
                  static_cast<double>(mHeight));
    return NewValueString(text);
}

void PPDXCustomPageSizeControl::SetCurrentControlWithCFString(const platform::String* value) {
    std::string text = ValueText(value);
    std::size_t space = text.find(' ');
    // "500 700" gives 500 and 700, while "500" alone gives 500 for both.
    const char* heightText = space == std::string::npos ? text.c_str() : text.c_str() + space + 1;
    const float width = std::strtof(text.c_str(), nullptr);
    const float height = std::strtof(heightText, nullptr);
    // An infinite or NaN size would reach the job as "inf" or "nan".
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    // Both numbers are checked before either is stored, so a rejected text never leaves a
    // half-changed pair.
    mWidth = width;
    mHeight = height;
}
