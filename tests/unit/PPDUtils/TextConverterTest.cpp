/*
 * Checks the conversion between 8-bit PPD text and Unicode strings in both directions. Reading has
 * two steps, tested apart and together: hexadecimal substrings in angle brackets become bytes,
 * then the bytes are decoded in the encoding that an encoding name selected. Writing fills a
 * caller's buffer of fixed size and reports failure both by its return value and by a text in the
 * buffer. That direction takes no encoding argument, so its fixture fixes the system encoding
 * first.
 */
#include "PPDUtils/TextConverter.h"

#include "ScopedTextEncodings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::TextEncoding;

// Uses a new converter for each call, so no result depends on an earlier one. A null result is
// recorded as a failure and replaced by "<null>", which lets the calling test finish its
// comparison without dereferencing null.
std::u16string decode(PPDTextEncoding encoding, const char* text) {
    TextConverter converter(encoding);
    auto string = converter.ConvertToCFString(text);
    EXPECT_NE(string, nullptr);
    return std::u16string(string ? string->utf16() : u"<null>");
}

// --- hexadecimal substrings --------------------------------------------------

struct DehexCase {
    // Becomes part of the test name, so it must be unique and made of letters and digits.
    const char* name;
    std::string text;
    // A std::string because the expected bytes may include a zero, where a C string would end.
    std::string bytes;
};

class DehexBufferFillTest : public testing::TestWithParam<DehexCase> {};

TEST_P(DehexBufferFillTest, DecodesWellFormedSubstringsAndKeepsTheRestLiteral) {
    const DehexCase& c = GetParam();
    std::string out;
    int count = TextConverter::DehexBufferFill(c.text.c_str(), out);
    EXPECT_EQ(out, c.bytes);
    // Even empty text gives a count of 1. "<4D>edia" gives five bytes and a count of 6, while the
    // string itself holds only the five.
    EXPECT_EQ(count, static_cast<int>(c.bytes.size()) + 1) << "the count includes the NUL";
}

// One bad substring turns off decoding for everything after it: in "<41>x<4G>y<42>" the first
// becomes "A", but "<42>" stays as written although it is well formed. A blank between pairs of
// digits is skipped, yet in the place of a second digit it counts as zero, so "<4 >" is 0x40. The
// last case gives its length explicitly, since the string would otherwise end at its leading zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, DehexBufferFillTest,
    testing::Values(DehexCase{"PlainTextIsCopied", "Media", "Media"},
                    DehexCase{"EmptyText", "", ""},
                    DehexCase{"SubstringBeforeText", "<4D>edia", "Media"},
                    DehexCase{"BlanksBetweenDigits", "x<41 42>y", "xABy"},
                    DehexCase{"TabAndLowerCaseDigits", "<4d\t65>", "Me"},
                    DehexCase{"TwoSubstrings", "<41>-<42>", "A-B"},
                    DehexCase{"SecondWithoutCloseStaysLiteral", "<41>x<42 tail", "Ax<42 tail"},
                    DehexCase{"NoCloseAtAll", "a<4D", "a<4D"},
                    DehexCase{"OddCountWithBlankBeforeClose", "<41 >", "<41 >"},
                    DehexCase{"SingleDigitBlankCloseIs0x40", "<4 >", "@"},
                    DehexCase{"OddDigitCount", "a<414>b", "a<414>b"},
                    DehexCase{"NonDigitMakesRestLiteral", "<41>x<4G>y<42>", "Ax<4G>y<42>"},
                    DehexCase{"EmptySubstringVanishes", "a<>b", "ab"},
                    DehexCase{"CloseBeforeOpenIsText", "a>b<41>c", "a>bAc"},
                    DehexCase{"DecodedZeroByteIsKept", "<00>x", std::string("\0x", 2)}),
    [](const testing::TestParamInfo<DehexCase>& info) { return info.param.name; });

// --- encoding names ------------------------------------------------------------

TEST(LanguageStringToEncoding, MapsTheNamesOfTheTableExactly) {
    // Case and trailing blanks count in the comparison. MacStandard is encoding 0, so zero cannot
    // mean "not found"; unmatched, empty and null names give 0xFFFF instead.
    struct {
        const char* name;
        PPDTextEncoding encoding;
    } cases[] = {
        {"ISOLatin1", 0x201}, {"ISOLatin2", 0x202},   {"ISOLatin5", 0x209},  {"JIS83-RKSJ", 0xA01},
        {"MacStandard", 0},   {"WindowsANSI", 0x500}, {"isolatin1", 0xFFFF}, {"ISOLatin1 ", 0xFFFF},
        {"Unicode", 0xFFFF},  {"", 0xFFFF},           {nullptr, 0xFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextConverter::LanguageStringToEncoding(c.name), c.encoding)
            << (c.name ? c.name : "(null)");
    }
}

TEST(LanguageStringToEncoding, Utf8WritesTheEncodingLineAndDecodesAsUtf8) {
    // The lookup prints to standard output, so capturing has to start before the call and end
    // before the line is compared.
    testing::internal::CaptureStdout();
    PPDTextEncoding encoding = TextConverter::LanguageStringToEncoding("UTF-8");
    std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(encoding, kPPDEncodingUTF8);
    // The line shows one number twice, in hexadecimal and in decimal: 0x8000100 is 134217984.
    EXPECT_EQ(line,
              "CFStringGetMostCompatibleMacStringEncoding theEncoding = 8000100 (134217984)\n");
    EXPECT_EQ(decode(encoding, "caf\xC3\xA9"), u"caf\u00E9");
}

// --- decoding ------------------------------------------------------------------

TEST(ConvertToCFString, DecodesEachEncodingOfTheTable) {
    // The same bytes appear under several names to show that the name decides the result: 0xE9 is
    // U+00E9 in ISOLatin1 but U+00C8 in MacStandard, and C3 A9 is one character as UTF-8 but two
    // as ISOLatin1. The second JIS83-RKSJ row spells the bytes of the first in hexadecimal, so a
    // two-byte character may come out of a substring.
    struct {
        const char* encodingName;
        const char* text;
        std::u16string expected;
    } cases[] = {
        {"ISOLatin1", "\xE9", u"\u00E9"},
        {"MacStandard", "\xE9", u"\u00C8"},
        {"WindowsANSI", "\x80", u"\u20AC"},
        {"ISOLatin2", "\xB1", u"\u0105"},
        {"ISOLatin5", "\xFD", u"\u0131"},
        {"JIS83-RKSJ", "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
        {"JIS83-RKSJ", "A<93FA 967B>", u"A\u65E5\u672C"},
        // A lower-case name is not in the table: the bytes are read as UTF-8.
        {"isolatin1", "\xC3\xA9", u"\u00E9"},
        {"ISOLatin1", "\xC3\xA9", u"\u00C3\u00A9"},
    };
    for (const auto& c : cases) {
        auto encoding = TextConverter::LanguageStringToEncoding(c.encodingName);
        EXPECT_EQ(decode(encoding, c.text), c.expected) << c.encodingName << " " << c.text;
    }
}

TEST(ConvertToCFString, HexSubstringIsDecodedBeforeTheEncoding) {
    EXPECT_EQ(decode(kPPDEncodingISOLatin1, "<4D>edia"), u"Media");
    // Hexadecimal digits stand for bytes in the PPD's encoding, not for code points: E9 gives
    // U+00C8 here.
    EXPECT_EQ(decode(kPPDEncodingMacStandard, "<E9>t<E9>"), u"\u00C8t\u00C8");
}

// The zero byte survives the hexadecimal step, as the DecodedZeroByteIsKept case shows, but the
// conversion to a string stops there and drops "cd".
TEST(ConvertToCFString, DecodedZeroByteEndsTheText) {
    EXPECT_EQ(decode(kPPDEncodingISOLatin1, "ab<00>cd"), u"ab");
}

TEST(ConvertToCFString, NoTextIsAnEmptyString) {
    EXPECT_EQ(decode(kPPDEncodingISOLatin1, nullptr), u"");
}

// The fallback covers the whole text: each byte becomes the code point of the same number, so a
// caller gets a string rather than null.
TEST(ConvertToCFString, BytesTheEncodingCannotDecodeAreReadAsLatin1) {
    // 0x81 opens a two-byte Shift JIS character that a blank cannot end.
    EXPECT_EQ(decode(kPPDEncodingShiftJIS, "x\x81 y"), u"x\u0081 y");
    // Not valid UTF-8 under an unknown encoding name.
    EXPECT_EQ(decode(kPPDEncodingUnknown, "caf\xE9"), u"caf\u00E9");
    // The converter is still usable afterwards.
    TextConverter converter(kPPDEncodingShiftJIS);
    // The fallback lasts for one call only. The same converter next reads 93 FA as a single Shift
    // JIS character.
    EXPECT_EQ(converter.ConvertToCFString("\x81 ")->utf16(), u"\u0081 ");
    EXPECT_EQ(converter.ConvertToCFString("\x93\xFA")->utf16(), u"\u65E5");
}

// --- back to 8-bit text --------------------------------------------------------

class CFStringToCstringTest : public testing::Test {
protected:
    // Declared as a member so that the encoding holds for the whole test body; gtest makes a new
    // fixture object for each test.
    const ScopedSystemEncoding mLatin1{TextEncoding::Iso8859_1};
};

TEST_F(CFStringToCstringTest, WritesTheSystemEncoding) {
    char buffer[16];
    EXPECT_TRUE(TextConverter::CFStringToCstring(platform::String(u"caf\u00E9"), buffer, 16));
    EXPECT_STREQ(buffer, "caf\xE9");
}

TEST_F(CFStringToCstringTest, UnrepresentableTextGivesTranslationError) {
    // Large enough for the whole error text, so the failure comes from the euro sign, which ISO
    // 8859-1 lacks, and not from the length.
    char buffer[64];
    EXPECT_FALSE(TextConverter::CFStringToCstring(platform::String(u"\u20AC"), buffer, 64));
    EXPECT_STREQ(buffer, "Translation Error");
}

TEST_F(CFStringToCstringTest, TextLongerThanTheBufferFailsAndTheErrorIsCut) {
    // Room for five characters and the NUL. "12345" just fits, "123456" would need seven bytes,
    // and the error text is cut to "Trans" by the same limit.
    char buffer[6];
    EXPECT_TRUE(TextConverter::CFStringToCstring(platform::String(u"12345"), buffer, 6));
    EXPECT_STREQ(buffer, "12345");
    EXPECT_FALSE(TextConverter::CFStringToCstring(platform::String(u"123456"), buffer, 6));
    EXPECT_STREQ(buffer, "Trans");
}

} // namespace
