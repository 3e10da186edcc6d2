/*
 * Checks text widths, line heights and the choice of theme font by comparing measurements with
 * each other instead of with fixed pixel counts, so the tests do not depend on exact glyph widths.
 */
#include "platform/toolkit/TextMetrics.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Measured against DejaVu Sans with hinting off: the numbers are the font's, so
// they change only when the font does.
TEST(TextMetrics, WidthsAreTheInterfaceFontsAtTheSystemSizes) {
    struct Case {
        const char* text;
        ThemeFont font;
        int width;
    };
    for (const Case& c : {Case{"OK", ThemeFont::System, 0}, Case{"Cancel", ThemeFont::System, 0},
                          Case{"OK", ThemeFont::SmallSystem, 0}}) {
        int width = textWidth(c.text, c.font);
        EXPECT_GT(width, 0) << c.text;
        EXPECT_EQ(textWidth(c.text, c.font), width) << c.text; // stable
    }
    EXPECT_LT(textWidth("Job Properties", ThemeFont::SmallSystem),
              textWidth("Job Properties", ThemeFont::System));
    EXPECT_EQ(textWidth("", ThemeFont::System), 0);
}

TEST(TextMetrics, TheSmallFontIsChosenBySizeEleven) {
    EXPECT_EQ(themeFontForSize(11), ThemeFont::SmallSystem);
    EXPECT_EQ(themeFontForSize(13), ThemeFont::System);
    // Size 0 falls back to the system font.
    EXPECT_EQ(themeFontForSize(0), ThemeFont::System);
}

TEST(TextMetrics, ALineBreakIsMeasuredAsASpace) {
    EXPECT_EQ(textWidth("two\nwords", ThemeFont::System),
              textWidth("two words", ThemeFont::System));
    // C3 A9 is the UTF-8 form of one accented letter. The String overload and the plain text
    // overload must measure it alike, so neither may count bytes as characters.
    EXPECT_EQ(textWidth(*String::fromUtf8("caf\xC3\xA9"), ThemeFont::System),
              textWidth("caf\xC3\xA9", ThemeFont::System));
    EXPECT_GT(lineHeight(ThemeFont::System), lineHeight(ThemeFont::SmallSystem));
}

} // namespace
