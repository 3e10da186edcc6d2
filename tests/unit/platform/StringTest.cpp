/*
 * Pins down String as a sequence of UTF-16 code units: conversion to and from bytes, comparison,
 * searching, slicing and copying. Strings are either constructed directly from literals or made by
 * factories that return a shared handle, which is empty when the bytes cannot be decoded. Both
 * ways must give equal contents and equal hashes.
 */
#include "platform/foundation/String.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(String, LengthCountsUtf16UnitsBeyondTheBasicPlane) {
    // "a", U+00E9, U+1F600 (a surrogate pair), U+4E2D
    auto text = String::fromUtf8("a\xC3\xA9\xF0\x9F\x98\x80\xE4\xB8\xAD");
    ASSERT_TRUE(text);
    // Units are counted, not characters: 1 + 1 + 2 + 1 = 5, as U+1F600 takes two.
    EXPECT_EQ(text->length(), 5u);
    EXPECT_EQ(text->at(2), 0xD83D);
    EXPECT_EQ(text->at(3), 0xDE00);
    EXPECT_EQ(text->utf8(), "a\xC3\xA9\xF0\x9F\x98\x80\xE4\xB8\xAD");
}

TEST(String, InvalidUtf8MakesNoString) {
    // In turn: a lead byte without its continuation, an overlong form, an encoded surrogate, a
    // code point above U+10FFFF and a byte that UTF-8 never uses.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF"}) {
        EXPECT_FALSE(String::fromUtf8(bad)) << bad;
    }
}

TEST(String, UnpairedSurrogateFailsStrictEncodingButNotLossyUtf8) {
    String lone(u"a\xD800z");
    // toBytes() refuses the lone surrogate, while utf8() writes U+FFFD in its place and so does
    // not round-trip such text.
    EXPECT_FALSE(lone.toBytes(TextEncoding::Utf8));
    EXPECT_EQ(lone.utf8(), "a\xEF\xBF\xBDz");
}

TEST(String, ComparesIgnoringCaseBeyondAscii) {
    auto upper = String::fromUtf8("\xC3\x89TAGE 2"); // "ÉTAGE 2"
    auto lower = String::fromUtf8("\xC3\xA9tage 2");
    EXPECT_NE(upper->compare(*lower), 0);
    EXPECT_TRUE(upper->equalsIgnoringCase(*lower));
    // The flag ignores case, so c against D decides. By plain code units "a" (0x61) would sort
    // after "A" (0x41).
    EXPECT_LT(String(u"abc").compare(String(u"ABD"), true), 0);
    EXPECT_GT(String(u"abcd").compare(String(u"ABC"), true), 0);
}

TEST(String, SubstringFindAndAppend) {
    String text(u"lpd://host/queue");
    EXPECT_EQ(text.find(String(u"://")), 3u);
    EXPECT_EQ(text.substring(6, 4)->utf16(), u"host");
    // A start past the end gives an empty string, not an empty handle.
    EXPECT_EQ(text.substring(99)->length(), 0u);
    EXPECT_TRUE(text.startsWith(String(u"lpd:")));
    EXPECT_TRUE(text.endsWith(String(u"queue")));
    EXPECT_EQ(String(u"ab").appending(String(u"cd"))->utf16(), u"abcd");
}

TEST(String, EveryFactoryHoldsItsUnitsWhateverTheLength) {
    const std::u16string longText(300, u'x');
    struct Case {
        const char* name;
        StringRef made;
        std::u16string expected;
    };
    // Each result is compared with a String built directly from the expected text, hash included,
    // because equal strings must hash alike to work as keys. The last row leaves 300 - 295 = 5
    // units.
    const Case cases[] = {
        {"empty", String::create(), u""},
        {"short", String::create(u"ab"), u"ab"},
        {"long", String::create(longText), longText},
        {"latin1", String::fromBytes("caf\xE9 \xFF", TextEncoding::Iso8859_1), u"caf\u00E9 \u00FF"},
        {"latin1 empty", String::fromBytes("", TextEncoding::Iso8859_1), u""},
        {"mac roman", String::fromBytes("caf\x8E", TextEncoding::MacRoman), u"caf\u00E9"},
        {"utf8", String::fromUtf8("\xE4\xB8\xAD"), u"\u4E2D"},
        {"appended", String::create(u"ab")->appending(*String::create(longText)), u"ab" + longText},
        {"appended to empty", String::create()->appending(String(u"cd")), u"cd"},
        {"substring", String::create(longText)->substring(295), std::u16string(5, u'x')},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.made) << c.name;
        EXPECT_EQ(std::u16string(c.made->utf16()), c.expected) << c.name;
        EXPECT_EQ(c.made->length(), c.expected.size()) << c.name;
        EXPECT_TRUE(c.made->equals(String(c.expected))) << c.name;
        EXPECT_EQ(c.made->hash(), String(c.expected).hash()) << c.name;
    }
}

TEST(String, CopyOutlivesTheSharedOriginal) {
    StringRef original = String::fromBytes("abc\xE9", TextEncoding::Iso8859_1);
    String copy(*original);
    // With this handle gone, the copy must not depend on it for its units.
    original.reset();
    EXPECT_EQ(copy.utf8(), "abc\xC3\xA9");
    String copyOfCopy(copy);
    EXPECT_EQ(std::u16string(copyOfCopy.utf16()), u"abc\u00E9");
}

TEST(String, NumericComparisonReadsDigitRunsAsNumbers) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    // Digit runs compare as whole numbers, so 9 comes before 10 although "9" sorts after "1" as
    // text.
    const Case cases[] = {
        {u"10.0.0.9", u"10.0.0.10", -1},
        {u"10.0.0.10", u"10.0.0.9", 1},
        {u"192.168.1.2", u"192.168.1.2", 0},
        {u"9.255.255.255", u"10.0.0.0", -1},
        {u"printer 2", u"Printer 10", -1},
        {u"PRINTER", u"printer-1", -1},
        {u"a", u"B", -1},
        {u"", u"0", -1},
        // Equal as numbers and ignoring case: the plain text decides.
        {u"007", u"7", -1},
        {u"Printer", u"printer", -1},
        // A run longer than any integer type still compares.
        {u"123456789012345678901234567890", u"123456789012345678901234567891", -1},
        {u"x99999999999999999999", u"x100000000000000000000", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.a).utf8() + " <=> " + String(c.b).utf8());
        EXPECT_EQ(String(c.a).compareNumerically(String(c.b)), c.expected);
        // Swapping the sides must negate the result exactly, so the answer has to be -1, 0 or 1
        // and not just a number of the right sign.
        EXPECT_EQ(String(c.b).compareNumerically(String(c.a)), -c.expected);
    }
}
