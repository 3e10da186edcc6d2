/*
 * Checks conversion between UTF-16 text and bytes in UTF-8 and several older encodings, through
 * the free functions and through String. A conversion either succeeds as a whole or yields an
 * empty result; no replacement character is slipped in. The system and application encodings are
 * shared state, so the test that changes them does so through scoped objects.
 */
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/String.h"

#include "ScopedTextEncodings.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct DecodeCase {
    TextEncoding encoding;
    std::string bytes;
    std::u16string text;
};

} // namespace

TEST(TextEncoding, DecodesEachEncodingToTheExpectedCharacters) {
    // The byte 0xE9 appears under two encodings with different results, which would expose swapped
    // tables. In the Shift-JIS row the first 0x5C is the second byte of a pair and the next one is
    // a real backslash, so a decoder going byte by byte would fail.
    const DecodeCase cases[] = {
        {TextEncoding::MacRoman, "\xE9", u"\u00C8"}, // capital E grave, not e acute
        {TextEncoding::MacRoman, "\xDB", u"\u20AC"}, // euro sign
        {TextEncoding::Iso8859_1, "\xE9", u"\u00E9"},
        {TextEncoding::Iso8859_2, "\xB1", u"\u0105"}, // a ogonek
        {TextEncoding::Iso8859_9, "\xFD", u"\u0131"}, // dotless i
        {TextEncoding::Windows1252, "\x80", u"\u20AC"},
        {TextEncoding::ShiftJis, "\x83\x5C\x5C~", u"\u30BD\\~"}, // katakana so, ASCII kept
        {TextEncoding::Utf8, "\xE2\x82\xAC", u"\u20AC"},
    };
    for (const auto& c : cases) {
        auto text = decodeText(c.bytes, c.encoding);
        ASSERT_TRUE(text) << textEncodingName(c.encoding);
        EXPECT_EQ(*text, c.text) << textEncodingName(c.encoding);
        // The way back must give the same bytes, so a case belongs here only if its bytes are the
        // form the encoder writes.
        auto back = encodeText(c.text, c.encoding);
        ASSERT_TRUE(back) << textEncodingName(c.encoding);
        EXPECT_EQ(*back, c.bytes) << textEncodingName(c.encoding);
    }
}

TEST(TextEncoding, CharacterTheTargetLacksFailsTheWholeConversion) {
    // The accented e fits ISO 8859-1 and the euro sign does not; no shortened text is returned.
    EXPECT_FALSE(encodeText(u"caf\u00E9 \u20AC", TextEncoding::Iso8859_1));
    EXPECT_FALSE(encodeText(u"\u4E2D", TextEncoding::MacRoman));
    EXPECT_FALSE(encodeText(u"\u00A5", TextEncoding::ShiftJis)); // no silent yen -> backslash
    EXPECT_FALSE(String(u"\u0105").toBytes(TextEncoding::Windows1252));
}

TEST(TextEncoding, InvalidBytesFailToDecode) {
    EXPECT_FALSE(decodeText("\x81", TextEncoding::Windows1252)); // unassigned
    EXPECT_FALSE(decodeText("\x83", TextEncoding::ShiftJis));    // truncated pair
    EXPECT_FALSE(decodeText("\xFF", TextEncoding::Utf8));
}

TEST(TextEncoding, ConvertsBetweenEightBitEncodings) {
    EXPECT_EQ(convertText("\xC3\xA9", TextEncoding::Utf8, TextEncoding::Iso8859_1), "\xE9");
    // Both encodings use one byte for this letter, but not the same one.
    EXPECT_EQ(convertText("\xE9", TextEncoding::Iso8859_1, TextEncoding::MacRoman), "\x8E");
    EXPECT_FALSE(convertText("\xE2\x82\xAC", TextEncoding::Utf8, TextEncoding::Iso8859_1));
}

TEST(TextEncoding, CodesetNamesMapIgnoringCase) {
    EXPECT_EQ(textEncodingForCodeset("utf-8"), TextEncoding::Utf8);
    EXPECT_EQ(textEncodingForCodeset("ISO-8859-1"), TextEncoding::Iso8859_1);
    // An unmapped codeset gives nullopt and no default, so the caller has to choose one.
    EXPECT_EQ(textEncodingForCodeset("ANSI_X3.4-1968"), std::nullopt);
}

TEST(TextEncoding, SystemAndApplicationEncodingsAreSettable) {
    const TextEncoding before = systemEncoding();
    {
        const ScopedSystemEncoding system(TextEncoding::Iso8859_1);
        const ScopedApplicationEncoding application(TextEncoding::MacRoman);
        EXPECT_EQ(systemEncoding(), TextEncoding::Iso8859_1);
        EXPECT_EQ(applicationEncoding(), TextEncoding::MacRoman);
        // The euro sign exists in Mac Roman but not in ISO 8859-1, which proves that the two
        // settings are kept apart.
        EXPECT_FALSE(String(u"\u20AC").toBytes(systemEncoding()));
        EXPECT_EQ(String(u"\u20AC").toBytes(applicationEncoding()), "\xDB");
    }
    EXPECT_EQ(systemEncoding(), before);
}
