/*
 * Checks how one comma-separated definition becomes a watermark, and how its text is cut and
 * encoded. Most tests build a watermark from a string and read it back through the getters. Fields
 * are found by position: twelve numeric ones, then the font name, then the text, which takes the
 * rest of the string. Length limits count bytes but respect UTF-8 characters, a rule also tested
 * directly on Utf8Prefix.
 */
#include "pde/KZOWatermark.h"
#include "pde/WideText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A definition with every field set; text last.
std::string definitionWithText(const std::string& text) {
    // The text follows the last comma unchanged, so it may hold commas itself. Field 7 is 1, so
    // watermarks built from this start as first page only.
    return "10,-20,255,0,128,6,1,8,450,10,11,36,Helvetica," + text;
}

} // namespace

TEST(KZOWatermarkTest, ReadsEveryFieldInOrder) {
    // Fields 6, 8, 10 and 11 have no getter checked here and hold their own position as value; the
    // checks after them show that they are stepped over without shifting the rest.
    KZOWatermark watermark("10,-20,255,0,128,6,1,8,450,10,11,36,Helvetica,Confidential");
    EXPECT_EQ(watermark.GetXOffset(), 10);
    EXPECT_EQ(watermark.GetYOffset(), -20);
    EXPECT_EQ(watermark.GetRed(), 255);
    EXPECT_EQ(watermark.GetGreen(), 0);
    EXPECT_EQ(watermark.GetBlue(), 128);
    EXPECT_TRUE(watermark.IsFirstPageOnly());
    EXPECT_EQ(watermark.GetAngle(), 450);
    EXPECT_EQ(watermark.GetFontSize(), 36);
    EXPECT_EQ(watermark.GetFontName(), "Helvetica");
    EXPECT_EQ(watermark.GetText(), "Confidential");
    EXPECT_EQ(watermark.GetDefinition(),
              "10,-20,255,0,128,6,1,8,450,10,11,36,Helvetica,Confidential");
}

TEST(KZOWatermarkTest, FirstPageOnlyIsFieldSevenExactlyOne) {
    struct Case {
        const char* field7;
        bool firstPageOnly;
    };
    // The field is compared as text, not as a number: "01" and " 1" would both read as 1 but do
    // not count.
    for (const Case& c : {Case{"1", true}, Case{"10", false}, Case{"0", false}, Case{"01", false},
                          Case{" 1", false}, Case{"True", false}}) {
        KZOWatermark watermark(std::string("0,0,0,0,0,0,") + c.field7 + ",0,0,0,0,12,F,T");
        EXPECT_EQ(watermark.IsFirstPageOnly(), c.firstPageOnly) << "field 7: " << c.field7;
    }
}

TEST(KZOWatermarkTest, ConsecutiveCommasAreOneSeparator) {
    // Leading commas and runs of commas are skipped, so an empty field cannot be written and a
    // zero has to be spelled out. The three commas before "Draft" are one separator too.
    KZOWatermark watermark(",,10,,,-20,255,0,128,6,1,8,450,10,11,36,,Helvetica,,,Draft");
    EXPECT_EQ(watermark.GetXOffset(), 10);
    EXPECT_EQ(watermark.GetYOffset(), -20);
    EXPECT_EQ(watermark.GetFontSize(), 36);
    EXPECT_EQ(watermark.GetFontName(), "Helvetica");
    EXPECT_EQ(watermark.GetText(), "Draft");
}

TEST(KZOWatermarkTest, TextKeepsItsCommas) {
    EXPECT_EQ(KZOWatermark(definitionWithText("Hello, world")).GetText(), "Hello, world");
    // Once the text has begun, commas are no longer separators, so doubled and trailing ones
    // survive.
    EXPECT_EQ(KZOWatermark(definitionWithText("a,,b,")).GetText(), "a,,b,");
}

TEST(KZOWatermarkTest, MissingFieldsAreZeroOrEmpty) {
    KZOWatermark shortOne("5,6,7");
    EXPECT_EQ(shortOne.GetXOffset(), 5);
    EXPECT_EQ(shortOne.GetYOffset(), 6);
    // The third and last field given is red; the getters after it fall back to 0, false or an
    // empty string.
    EXPECT_EQ(shortOne.GetRed(), 7);
    EXPECT_EQ(shortOne.GetGreen(), 0);
    EXPECT_EQ(shortOne.GetAngle(), 0);
    EXPECT_EQ(shortOne.GetFontSize(), 0);
    EXPECT_FALSE(shortOne.IsFirstPageOnly());
    EXPECT_EQ(shortOne.GetFontName(), "");
    EXPECT_EQ(shortOne.GetText(), "");

    KZOWatermark noText("1,2,3,4,5,6,7,8,9,10,11,12,Times-Roman");
    EXPECT_EQ(noText.GetFontName(), "Times-Roman");
    EXPECT_EQ(noText.GetText(), "");

    KZOWatermark empty("");
    EXPECT_EQ(empty.GetXOffset(), 0);
    EXPECT_EQ(empty.GetDefinition(), "");
}

TEST(KZOWatermarkTest, NumbersAreReadLikeAtoi) {
    struct Case {
        const char* field;
        int32_t value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // "3.9" gives 3. Values out of range stop at the 32-bit limits instead of wrapping.
    for (const Case& c :
         {Case{"42", 42}, Case{"-7", -7}, Case{"+3", 3}, Case{"  12px", 12}, Case{"abc", 0},
          Case{"3.9", 3}, Case{"99999999999", INT32_MAX}, Case{"-99999999999", INT32_MIN}}) {
        KZOWatermark watermark(std::string(c.field) + ",0");
        EXPECT_EQ(watermark.GetXOffset(), c.value) << "field: " << c.field;
    }
}

TEST(KZOWatermarkTest, FieldLimitsCutAtCharacterBoundaries) {
    // 200 two-byte characters are 400 bytes: 255 would split the 128th.
    std::string accents;
    for (int i = 0; i < 200; ++i) {
        accents += "\xC3\xA9";
    }
    KZOWatermark longText(definitionWithText(accents));
    // 127 whole characters make 254 bytes, so the result is one byte shorter than the limit
    // allows.
    EXPECT_EQ(longText.GetText(), accents.substr(0, 254));

    KZOWatermark asciiText(definitionWithText(std::string(300, 'x')));
    // One-byte characters can fill the limit exactly.
    EXPECT_EQ(asciiText.GetText(), std::string(KZOWatermark::kTextLimit, 'x'));

    std::string font(80, 'F');
    KZOWatermark longFont("0,0,0,0,0,0,0,0,0,0,0,12," + font + ",T");
    EXPECT_EQ(longFont.GetFontName(), std::string(KZOWatermark::kFontNameLimit, 'F'));

    std::string definition = definitionWithText(std::string(1100, 'y'));
    KZOWatermark longDefinition(definition);
    EXPECT_EQ(longDefinition.GetDefinition(), definition.substr(0, KZOWatermark::kDefinitionLimit));

    // A definition of 1022 ASCII bytes and a three-byte character: the character
    // does not fit and is left out whole.
    std::string nearLimit =
        definitionWithText(std::string(1022 - definitionWithText("").size(), 'z'));
    // Guards the arithmetic above: the three-byte character must start at byte 1022 for the cut to
    // fall inside it.
    ASSERT_EQ(nearLimit.size(), 1022u);
    KZOWatermark cut(nearLimit + "\xE2\x82\xAC");
    EXPECT_EQ(cut.GetDefinition(), nearLimit);
}

TEST(KZOWatermarkTest, Utf8PrefixNeverEndsInsideACharacter) {
    const std::string euro = "\xE2\x82\xAC";     // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E"; // four bytes
    EXPECT_EQ(Utf8Prefix("abc", 5), "abc");
    EXPECT_EQ(Utf8Prefix("abc", 2), "ab");
    EXPECT_EQ(Utf8Prefix("a" + euro, 1), "a");
    // The second argument is a limit in bytes. Limits 2 and 3 both end inside the euro sign, so
    // the result backs up to "a"; at 4 it fits.
    EXPECT_EQ(Utf8Prefix("a" + euro, 2), "a");
    EXPECT_EQ(Utf8Prefix("a" + euro, 3), "a");
    EXPECT_EQ(Utf8Prefix("a" + euro + "b", 4), "a" + euro);
    // When even the first character does not fit, the result is empty.
    EXPECT_EQ(Utf8Prefix(clef + "b", 3), "");
    EXPECT_EQ(Utf8Prefix(clef + "b", 4), clef);
    EXPECT_EQ(Utf8Prefix(euro, 0), "");
}

TEST(KZOWatermarkTest, FirstPageOnlyIsSetExactlyByTrue) {
    KZOWatermark watermark(definitionWithText("T"));
    watermark.SetFirstPageOnly(L"False");
    EXPECT_FALSE(watermark.IsFirstPageOnly());
    watermark.SetFirstPageOnly(L"True");
    EXPECT_TRUE(watermark.IsFirstPageOnly());
    // Any value other than the exact "True" sets the flag to false rather than being ignored, so
    // the lower-case form here turns a true flag off.
    watermark.SetFirstPageOnly(L"true");
    EXPECT_FALSE(watermark.IsFirstPageOnly());
    watermark.SetFirstPageOnly(L"True ");
    EXPECT_FALSE(watermark.IsFirstPageOnly());
}

TEST(KZOWatermarkTest, HexTextIsInTheServerLanguagesEncoding) {
    struct Case {
        const char* text;
        const char* language;
        const char* hex;
    };
    // en, fr, de, it and es use Latin-1, ja uses Shift JIS, and other names keep the UTF-8 bytes.
    // A character missing from the target becomes one 3F, however many bytes it had: x日y gives
    // 783F79. The euro literal is split because a hex escape would otherwise swallow the digit 1
    // after it.
    const Case cases[] = {
        {"AB", "en", "4142"},
        {"A\tB", "en", "410942"},              // a byte below 16 keeps its leading zero
        {"\xC3\xA9t\xC3\xA9", "fr", "E974E9"}, // été in Latin-1
        {"\xC3\xBF", "de", "FF"},              // upper-case digits
        {"\xC3\x84", "it", "C4"},
        {"\xC3\xB1", "es", "F1"},
        {"\xC3\xA9", "xx", "C3A9"}, // any other language: UTF-8 as is
        {"\xC3\xA9", "EN", "C3A9"}, // language names compare exactly
        {"\xC3\xA9", "", "C3A9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "ja", "93FA967B"}, // 日本 in Shift JIS
        {"A\xEF\xBD\xB1", "ja", "41B1"},                // half-width katakana: one byte
        {"\xE2\x82\xAC"
         "1",
         "en", "3F31"}, // no euro in Latin-1
        {"x\xE6\x97\xA5y", "de", "783F79"},
        {"\xC3\xA9", "ja", "3F"},
        {"", "en", ""},
    };
    for (const Case& c : cases) {
        KZOWatermark watermark(definitionWithText(c.text));
        EXPECT_EQ(watermark.GetWMTextInHex(c.language), c.hex)
            << "text " << c.text << ", language " << c.language;
        // Encoding works on a copy; the stored text stays UTF-8.
        EXPECT_EQ(watermark.GetText(), c.text);
    }
}

TEST(KZOWatermarkTest, HexTextOfTheLongestTextFitsItsLimit) {
    // The 400 characters are first cut to the text limit of 255 bytes. 7F stays one byte in
    // Latin-1, so the hex has 510 digits, two per byte.
    KZOWatermark watermark(definitionWithText(std::string(400, '\x7F')));
    EXPECT_EQ(watermark.GetWMTextInHex("en").size(), KZOWatermark::kHexTextLimit);
    EXPECT_EQ(watermark.GetWMTextInHex("zz").substr(0, 4), "7F7F");
}
