/*
 * Pins the PostScript that watermarkResourceText builds from a watermark, a page orientation and a
 * server language. One expected text is written out in full, the Japanese one is assembled from
 * it, and the remaining variants come from swapping three switch lines; later tests look at single
 * lines. The PostScript itself stores a drawing procedure and wraps showpage, so that the
 * watermark is drawn just before a page is emitted, on page one or on all pages. Spacing and line
 * order are part of what is checked.
 */
#include "pde/KZOWatermarkResource.h"

#include "pde/KZOWatermark.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Red 255, green 0, blue 128, angle 45.0, first page only, 36-point Helvetica,
// offset (10, -20), the text "AB".
const char* const kDefinition = "10,-20,255,0,128,0,1,0,450,0,0,36,Helvetica,AB";

// Portrait, first page only, re-encoded to Latin-1.
const std::string kReencoded = R"(%%KZO Begin Watermark resource
 globaldict /landscapeDoc false put
 globaldict /invLandscapeDoc false put
 userdict /KZOWaterMark
 {
 /Helvetica findfont dup length dict begin
 {1 index /FID ne {def} {pop pop} ifelse} forall
 /Encoding ISOLatin1Encoding def currentdict
 end /Helvetica-ISOLatin1 exch definefont pop
 userdict begin
 /Watermark <4142> def
 /FontSize 36 def /Font /Helvetica-ISOLatin1 def
 /WaterMarkColor {1.00 0.00 0.50 setrgbcolor} bind def
 /Angle 45.0 def
 globaldict /landscapeDoc get { /Angle Angle 90 add def } if
 globaldict /invLandscapeDoc get { /Angle Angle -90 add def } if
 /XOffset 10 def
 /YOffset -20 def
 gsave initgraphics
 clippath pathbbox
 /MaxY exch def /MaxX exch def /MinY exch def /MinX exch def
 MaxX 2 div MinX 2 div add XOffset add
 MaxY 2 div MinY 2 div add YOffset add translate
 Angle rotate Font findfont FontSize scalefont setfont WaterMarkColor
 Watermark stringwidth pop 2 div neg FontSize 3 div neg moveto
 Watermark show
 grestore
 end
 } bind put
 globaldict /pageCount 0 put
 globaldict /waterMarkAllPages false put
 userdict /KZODRVRMACOriginalshowpage /showpage load put
 userdict /showpage
 {
 globaldict /pageCount globaldict /pageCount get 1 add put
 globaldict /pageCount get 1 eq
 globaldict /waterMarkAllPages get or
 {
 userdict /KZOWaterMark get exec
 } if
 userdict /KZODRVRMACOriginalshowpage get exec
 } bind put
%%KZO End Watermark resource
)";

// The same for a Japanese server: the font as it is, padded lines in place of the
// re-encoding.
const std::string kNotReencoded =
    "%%KZO Begin Watermark resource\n"
    " globaldict /landscapeDoc false put\n"
    " globaldict /invLandscapeDoc false put\n"
    " userdict /KZOWaterMark\n"
    " {\n"
    " /Helvetica findfont dup length dict begin\n"
    " {1 index /FID ne {def} {pop pop} ifelse} forall\n"
    " end" +
    std::string(80, ' ') +
    "\n"
    " userdict begin\n"
    " /Watermark <4142> def\n"
    " /FontSize 36 def /Font /Helvetica" +
    std::string(11, ' ') +
    "def\n"
    " /WaterMarkColor {1.00 0.00 0.50 setrgbcolor} bind def\n"
    " /Angle 45.0 def\n" +
    kReencoded.substr(kReencoded.find(" globaldict /landscapeDoc get"));

// getline drops the newline and yields no extra entry after a final one, so the result has as many
// lines as the text has newlines. Tests index into it from zero.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// text, whose three switch lines are all false, with those lines replaced.
std::string withSwitches(const std::string& text, const std::string& landscape,
                         const std::string& reverseLandscape, const std::string& allPages) {
    // Whole lines are compared, so lines that merely read a switch, such as the one starting "
    // globaldict /landscapeDoc get", pass through unchanged. The base must still hold the false
    // form, or nothing is replaced.
    std::string out;
    for (const std::string& line : linesOf(text)) {
        if (line == " globaldict /landscapeDoc false put") {
            out += landscape;
        } else if (line == " globaldict /invLandscapeDoc false put") {
            out += reverseLandscape;
        } else if (line == " globaldict /waterMarkAllPages false put") {
            out += allPages;
        } else {
            out += line;
        }
        // Puts back the newline that linesOf removed, the last one included, so an unreplaced text
        // comes out byte for byte the same.
        out += "\n";
    }
    return out;
}

} // namespace

TEST(KZOWatermarkResourceTest, ReencodingVariantIsExact) {
    // Values to trace: blue 128 / 255 gives 0.50, angle 450 is in tenths and gives 45.0, "AB"
    // gives 4142, and field 7 being 1 leaves waterMarkAllPages false.
    EXPECT_EQ(watermarkResourceText(KZOWatermark(kDefinition), 1, "en"), kReencoded);
}

TEST(KZOWatermarkResourceTest, JapaneseVariantUsesTheFontAsItIs) {
    const std::string text = watermarkResourceText(KZOWatermark(kDefinition), 1, "ja");
    EXPECT_EQ(text, kNotReencoded);
    std::vector<std::string> lines = linesOf(text);
    // One line fewer than the 43 of the re-encoding text, since a single padded "end" line stands
    // for the two lines that define the Latin-1 font.
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[7], " end" + std::string(80, ' '));
    // The eleven spaces fill the room of "-ISOLatin1" and the space after it, so this line is as
    // long as in the other variant.
    EXPECT_EQ(lines[10], " /FontSize 36 def /Font /Helvetica           def");
}

TEST(KZOWatermarkResourceTest, AllTwelveVariants) {
    struct Case {
        int32_t orientation;
        bool firstPageOnly;
        const char* landscape;
        const char* reverseLandscape;
        const char* allPages;
    };
    // "true" is followed by two spaces to match the width of "false". That padding is what keeps
    // the length equal across the switch settings checked below.
    const char* const landscapeTrue = " globaldict /landscapeDoc true  put";
    const char* const landscapeFalse = " globaldict /landscapeDoc false put";
    const char* const reverseTrue = " globaldict /invLandscapeDoc true  put";
    const char* const reverseFalse = " globaldict /invLandscapeDoc false put";
    const char* const allTrue = " globaldict /waterMarkAllPages true  put";
    const char* const allFalse = " globaldict /waterMarkAllPages false put";
    // Orientation 2 sets the landscape switch and 4 the reverse one; 1 sets neither. In the
    // PostScript these add 90 or -90 to the angle, so 45.0 becomes 135 or -45. Six cases in two
    // languages make the twelve.
    const Case cases[] = {
        {1, false, landscapeFalse, reverseFalse, allTrue},
        {1, true, landscapeFalse, reverseFalse, allFalse},
        {2, false, landscapeTrue, reverseFalse, allTrue},
        {2, true, landscapeTrue, reverseFalse, allFalse},
        {4, false, landscapeFalse, reverseTrue, allTrue},
        {4, true, landscapeFalse, reverseTrue, allFalse},
    };
    for (const char* language : {"en", "ja"}) {
        // The language is wrapped in a string because comparing two char pointers would compare
        // addresses.
        const std::string& base = std::string(language) == "ja" ? kNotReencoded : kReencoded;
        for (const Case& c : cases) {
            KZOWatermark watermark(kDefinition);
            // Overrides field 7, which is 1 in kDefinition, so one definition serves both page
            // settings.
            watermark.SetFirstPageOnly(c.firstPageOnly ? L"True" : L"False");
            const std::string text = watermarkResourceText(watermark, c.orientation, language);
            EXPECT_EQ(text, withSwitches(base, c.landscape, c.reverseLandscape, c.allPages))
                << "language " << language << ", orientation " << c.orientation
                << ", first page only " << c.firstPageOnly;
            // Every variant of a language has the same length.
            EXPECT_EQ(text.size(), base.size());
        }
    }
}

TEST(KZOWatermarkResourceTest, OtherOrientationsTurnNothing) {
    // Values other than 2 and 4, zero and negatives among them, produce the portrait text instead
    // of an error.
    for (int32_t orientation : {0, 1, 3, 5, -2}) {
        const std::string text =
            watermarkResourceText(KZOWatermark(kDefinition), orientation, "en");
        EXPECT_EQ(text, kReencoded) << "orientation " << orientation;
    }
}

TEST(KZOWatermarkResourceTest, FieldSevenDecidesAllPages) {
    struct Case {
        const char* field7;
        const char* line;
    };
    // Field 7 must be exactly "1" to limit the watermark to the first page; "10" starts with the
    // same digit and still means all pages.
    for (const Case& c : {Case{"1", " globaldict /waterMarkAllPages false put"},
                          Case{"10", " globaldict /waterMarkAllPages true  put"},
                          Case{"0", " globaldict /waterMarkAllPages true  put"}}) {
        KZOWatermark watermark(std::string("0,0,0,0,0,0,") + c.field7 + ",0,0,0,0,12,Courier,X");
        // Index 30 is the waterMarkAllPages line of the re-encoding text. It would be 29 in the
        // Japanese text, and adding or removing an earlier line shifts it.
        EXPECT_EQ(linesOf(watermarkResourceText(watermark, 1, "en"))[30], c.line)
            << "field 7: " << c.field7;
    }
}

TEST(KZOWatermarkResourceTest, NumbersAreFormattedForPostScript) {
    struct Case {
        const char* definition;
        const char* colourLine;
        const char* angleLine;
        const char* offsetLines;
    };
    // Colours are divided by 255 and rounded to two places: 1 gives 0.00, 254 gives 1.00, 127
    // gives 0.50, 3 gives 0.01. The angle -5 must print as -0.5; whole-number division by ten
    // would lose the sign. Offsets go in unchanged.
    const Case cases[] = {
        {"0,0,255,0,128,0,0,0,450,0,0,12,F,T",
         " /WaterMarkColor {1.00 0.00 0.50 setrgbcolor} bind def", " /Angle 45.0 def",
         " /XOffset 0 def\n /YOffset 0 def"},
        {"-300,72,1,254,127,0,0,0,-5,0,0,12,F,T",
         " /WaterMarkColor {0.00 1.00 0.50 setrgbcolor} bind def", " /Angle -0.5 def",
         " /XOffset -300 def\n /YOffset 72 def"},
        {"0,0,64,192,3,0,0,0,3599,0,0,12,F,T",
         " /WaterMarkColor {0.25 0.75 0.01 setrgbcolor} bind def", " /Angle 359.9 def",
         " /XOffset 0 def\n /YOffset 0 def"},
    };
    for (const Case& c : cases) {
        const std::string text = watermarkResourceText(KZOWatermark(c.definition), 1, "en");
        // The added newline makes the match run to the end of the line, so trailing extras would
        // fail. The offset string spans two lines and so also fixes their order.
        EXPECT_NE(text.find(std::string(c.colourLine) + "\n"), std::string::npos) << c.definition;
        EXPECT_NE(text.find(std::string(c.angleLine) + "\n"), std::string::npos) << c.definition;
        EXPECT_NE(text.find(std::string(c.offsetLines) + "\n"), std::string::npos) << c.definition;
    }
}

TEST(KZOWatermarkResourceTest, TextGoesInAsHexInTheServersEncoding) {
    KZOWatermark watermark("0,0,0,0,0,0,0,0,0,0,0,48,Times-Roman,\xC3\xA9\tA");
    // Latin-1 has é as the single byte E9, and the tab keeps its leading zero as 09.
    EXPECT_NE(watermarkResourceText(watermark, 1, "fr").find(" /Watermark <E90941> def\n"),
              std::string::npos);
    // Shift JIS has no é, so 3F, a question mark, takes its place.
    EXPECT_NE(watermarkResourceText(watermark, 1, "ja").find(" /Watermark <3F0941> def\n"),
              std::string::npos);
    // Korean gets the UTF-8 bytes as they are, two for é.
    EXPECT_NE(watermarkResourceText(watermark, 1, "ko").find(" /Watermark <C3A90941> def\n"),
              std::string::npos);
    // The font choice is separate from the text encoding: "ko" still names the re-encoded font,
    // unlike "ja".
    EXPECT_NE(watermarkResourceText(watermark, 1, "ko")
                  .find(" /FontSize 48 def /Font /Times-Roman-ISOLatin1 def\n"),
              std::string::npos);
}
