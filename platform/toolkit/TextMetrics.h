#pragma once

// Text measurement in the interface's fonts, so controls can be sized to their
// titles. Every control draws its text in DejaVu Sans (fonts-dejavu-core, which
// scripts/bootstrap installs): the system font at 13 points, the small system font
// at 11 points (a point is a pixel). Widths are measured with Pango against that
// font with hinting off, so the numbers are the same on every machine that has the
// font. Measuring needs no display and no startToolkit().

#include "platform/foundation/String.h"

#include <string_view>

namespace platform {

constexpr int kSystemFontSize = 13;
constexpr int kSmallSystemFontSize = 11;

// The family every control's text is drawn and measured in.
constexpr std::string_view kInterfaceFontFamily = "DejaVu Sans";

enum class ThemeFont {
    System,      // 13 points
    SmallSystem, // 11 points
};

// The theme font of a control whose font record's size is the given one: the small
// system font for 11, the system font for anything else.
constexpr ThemeFont themeFontForSize(int size) {
    return size == kSmallSystemFontSize ? ThemeFont::SmallSystem : ThemeFont::System;
}

// The width in points of one line of text in the font, rounded up. Line breaks
// in the text are measured as spaces. An empty text is 0 wide.
int textWidth(std::string_view utf8, ThemeFont font);
int textWidth(const String& text, ThemeFont font);

// The height in points of one line of text in the font (ascent plus descent).
int lineHeight(ThemeFont font);

} // namespace platform
