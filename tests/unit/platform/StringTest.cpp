#include "platform/foundation/String.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(String, LengthCountsUtf16UnitsBeyondTheBasicPlane) {
    // "a", U+00E9, U+1F600 (a surrogate pair), U+4E2D
    auto text = String::fromUtf8("a\xC3\xA9\xF0\x9F\x98\x80\xE4\xB8\xAD");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->length(), 5u);
    EXPECT_EQ(text->at(2), 0xD83D);
    EXPECT_EQ(text->at(3), 0xDE00);
    EXPECT_EQ(text->utf8(), "a\xC3\xA9\xF0\x9F\x98\x80\xE4\xB8\xAD");
}

TEST(String, InvalidUtf8MakesNoString) {
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF"}) {
        EXPECT_FALSE(String::fromUtf8(bad)) << bad;
    }
}

TEST(String, UnpairedSurrogateFailsStrictEncodingButNotLossyUtf8) {
    String lone(u"a\xD800z");
    EXPECT_FALSE(lone.toBytes(TextEncoding::Utf8));
    EXPECT_EQ(lone.utf8(), "a\xEF\xBF\xBDz");
}

TEST(String, ComparesIgnoringCaseBeyondAscii) {
    auto upper = String::fromUtf8("\xC3\x89TAGE 2"); // "ÉTAGE 2"
    auto lower = String::fromUtf8("\xC3\xA9tage 2");
    EXPECT_NE(upper->compare(*lower), 0);
    EXPECT_TRUE(upper->equalsIgnoringCase(*lower));
    EXPECT_LT(String(u"abc").compare(String(u"ABD"), true), 0);
    EXPECT_GT(String(u"abcd").compare(String(u"ABC"), true), 0);
}

TEST(String, SubstringFindAndAppend) {
    String text(u"lpd://host/queue");
    EXPECT_EQ(text.find(String(u"://")), 3u);
    EXPECT_EQ(text.substring(6, 4)->utf16(), u"host");
    EXPECT_EQ(text.substring(99)->length(), 0u);
    EXPECT_TRUE(text.startsWith(String(u"lpd:")));
    EXPECT_TRUE(text.endsWith(String(u"queue")));
    EXPECT_EQ(String(u"ab").appending(String(u"cd"))->utf16(), u"abcd");
}
