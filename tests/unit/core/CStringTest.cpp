/*
 * Checks CString, a text that owns its bytes and tells having no buffer, which converts to a null
 * pointer, from holding empty text. The + operator appends in place and returns the same object,
 * so the tests use it as a statement. The first tests cover null and empty input, text read from
 * the string itself, copies and moves. The parameterized suite repeats the self-reading operations
 * over several lengths, and the last group converts platform strings, where construction and
 * assignment use different process encodings.
 */
#include "core/CString.h"

#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"

#include "ScopedTextEncodings.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(CString, NullTextGivesNoBufferThatReadsAsEmpty) {
    CString none(nullptr);
    EXPECT_EQ(static_cast<const char*>(none), nullptr);
    EXPECT_EQ(none.Size(), 0);
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none == "");
    // The two compare equal although one converts to null and the other does not.
    EXPECT_TRUE(none == CString(""));
    EXPECT_TRUE(CString("").Empty());
    EXPECT_NE(static_cast<const char*>(CString("")), nullptr);
}

TEST(CString, AppendingEmptyTextToNoBufferLeavesNoBuffer) {
    CString s;
    s + "";
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    s + nullptr;
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
}

TEST(CString, AppendingToNoBufferGivesTheText) {
    CString s;
    CString& result = s + "ab";
    EXPECT_EQ(&result, &s);
    EXPECT_STREQ(s, "ab");
    EXPECT_EQ(s.Size(), 2);
}

TEST(CString, AppendChainsInPlace) {
    CString s("*KZ");
    // Each + returns s, so the next one appends to the same text: 3 + 6 + 2 + 2 bytes give the 13
    // checked below.
    s + "Duplex" + ": " + "On";
    EXPECT_STREQ(s, "*KZDuplex: On");
    EXPECT_EQ(s.Size(), 13);
}

TEST(CString, AppendingItsOwnTextDoublesIt) {
    CString s("abc");
    // The argument points into the buffer that has to grow, so its bytes must survive a
    // reallocation, and the copy must stop at the old length because the old terminator gets
    // overwritten.
    s + static_cast<const char*>(s);
    EXPECT_STREQ(s, "abcabc");
    EXPECT_EQ(s.Size(), 6);
}

TEST(CString, AssigningItsOwnBufferLeavesItUnchanged) {
    CString s("Letter");
    const char* before = s;
    // A pointer, SetBuffer and the object itself must each leave even the buffer's address alone,
    // so that the pointer in before stays valid.
    s = static_cast<const char*>(s);
    s.SetBuffer(s);
    const CString& self = s;
    s = self;
    EXPECT_EQ(static_cast<const char*>(s), before);
    EXPECT_STREQ(s, "Letter");
    EXPECT_EQ(s.Size(), 6);
}

TEST(CString, AssigningATailOfItsOwnBufferKeepsTheTail) {
    CString s("*PageSize");
    // The new text starts one byte inside the old buffer, so releasing that buffer first would
    // lose it.
    s = static_cast<const char*>(s) + 1;
    EXPECT_STREQ(s, "PageSize");
    EXPECT_EQ(s.Size(), 8);
}

TEST(CString, CopiesOwnTheirText) {
    CString a("A4");
    CString b(a);
    CString c;
    c = a;
    // If b or c shared the buffer of a, this change would show in them.
    a = "Letter";
    EXPECT_STREQ(b, "A4");
    EXPECT_STREQ(c, "A4");
    EXPECT_NE(static_cast<const char*>(b), static_cast<const char*>(c));
}

TEST(CString, NullAssignmentAndClearDropTheBuffer) {
    CString s("x");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    s = "y";
    s.ClearBuffer();
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    EXPECT_EQ(s.Size(), 0);
}

TEST(CString, EqualityComparesBytes) {
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_FALSE(CString("abc") == "abd");
    EXPECT_FALSE(CString("abc") == "ab");
    EXPECT_FALSE(CString("\xE9") == "e");
    EXPECT_TRUE(CString("\xE9") == CString("\xE9"));
}

TEST(CString, MoveLeavesTheSourceWithoutBuffer) {
    CString a("Tray1");
    CString b(std::move(a));
    EXPECT_STREQ(b, "Tray1");
    EXPECT_EQ(a.Size(), 0);
    EXPECT_TRUE(a.Empty());
}

// Short texts live inside the string and long ones on the heap; every
// operation that can read its own text must work on both sides of the limit
// and when it crosses it.
class CStringLength : public testing::TestWithParam<std::size_t> {};

TEST_P(CStringLength, OwnTextAppendTailCopyAndMoveKeepTheBytes) {
    const std::string text(GetParam(), 'k');
    // substr(1) throws on an empty string, so the suite's lengths have to be at least 1.
    const std::string tail = text.substr(1);

    CString appended(text.c_str());
    appended + static_cast<const char*>(appended);
    EXPECT_EQ(std::string(appended), text + text);
    EXPECT_EQ(appended.Size(), static_cast<int32_t>(2 * text.size()));

    CString tailed(text.c_str());
    tailed = static_cast<const char*>(tailed) + 1;
    EXPECT_EQ(std::string(tailed), tail);
    EXPECT_EQ(tailed.Size(), static_cast<int32_t>(tail.size()));

    CString source(text.c_str());
    CString copy(source);
    EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(source));
    CString moved(std::move(source));
    EXPECT_EQ(static_cast<const char*>(source), nullptr);
    EXPECT_EQ(std::string(moved), text);

    // The target holds 40 bytes of old content, which the move has to replace; the short text
    // assigned afterwards has to replace the moved one in turn.
    CString target(std::string(40, 'x').c_str());
    target = std::move(moved);
    EXPECT_EQ(std::string(target), text);
    EXPECT_EQ(target.Size(), static_cast<int32_t>(text.size()));
    target = CString("A4");
    EXPECT_STREQ(target, "A4");
    EXPECT_EQ(std::string(copy), text);
}

// Doubling turns 7 into 14 and 8 into 16, and dropping the first byte turns 16 into 15, so lengths
// around 15 occur both as input and as result. The text of 300 stays long in each step.
INSTANTIATE_TEST_SUITE_P(AroundTheInlineLimit, CStringLength,
                         testing::Values(2, 7, 8, 14, 15, 16, 300));

namespace {

// Sets the process encodings for one test and puts the previous ones back.
class EncodingScope {
public:
    // Members are built in the order of their declaration and destroyed in reverse, so the
    // application encoding is put back before the system encoding.
    EncodingScope(platform::TextEncoding system, platform::TextEncoding application)
        : mSystem(system), mApplication(application) {}

private:
    ScopedSystemEncoding mSystem;
    ScopedApplicationEncoding mApplication;
};

} // namespace

TEST(CStringPlatform, ConstructionUsesTheSystemEncoding) {
    // The two encodings differ in their byte for é, so the resulting byte tells which of them was
    // used.
    EncodingScope scope(platform::TextEncoding::MacRoman, platform::TextEncoding::Iso8859_1);
    CString s(*platform::String::fromUtf8("caf\u00e9"));
    EXPECT_STREQ(s, "caf\x8E"); // é in Mac Roman
    EXPECT_EQ(s.Size(), 4);
}

TEST(CStringPlatform, AssignmentUsesTheApplicationEncoding) {
    EncodingScope scope(platform::TextEncoding::MacRoman, platform::TextEncoding::Iso8859_1);
    CString s;
    s = *platform::String::fromUtf8("caf\u00e9");
    EXPECT_STREQ(s, "caf\xE9"); // é in Latin-1
    EXPECT_EQ(s.Size(), 4);
}

TEST(CStringPlatform, TextTheSystemEncodingCannotHoldGivesNoBufferOrEmptyText) {
    EncodingScope scope(platform::TextEncoding::Iso8859_1, platform::TextEncoding::Iso8859_1);
    // U+4E00 is outside Latin-1, and the A in front of it is not kept either: the text is
    // converted whole or not at all.
    platform::StringRef cjk = platform::String::fromUtf8("A\u4e00");
    CString constructed(cjk);
    EXPECT_EQ(static_cast<const char*>(constructed), nullptr);
    EXPECT_TRUE(constructed.Empty());
    EXPECT_EQ(constructed.Size(), 0);

    CString assigned("old");
    // Unlike construction, assignment leaves a buffer here: the old text goes and empty text takes
    // its place, so the pointer is not null.
    assigned = cjk;
    ASSERT_NE(static_cast<const char*>(assigned), nullptr);
    EXPECT_STREQ(assigned, "");
    EXPECT_EQ(assigned.Size(), 0);
}

TEST(CStringPlatform, NullPlatformStringGivesNoBufferOrEmptyText) {
    platform::StringRef none;
    CString constructed(none);
    EXPECT_EQ(static_cast<const char*>(constructed), nullptr);
    CString assigned("old");
    assigned = none;
    ASSERT_NE(static_cast<const char*>(assigned), nullptr);
    EXPECT_STREQ(assigned, "");
}

TEST(CStringPlatform, UTF8TextNeedingThreeBytesACharacterIsKept) {
    EncodingScope scope(platform::TextEncoding::Utf8, platform::TextEncoding::Utf8);
    platform::StringRef text = platform::String::fromUtf8("\u4e00\u4e8c\u4e09");
    CString constructed(text);
    EXPECT_STREQ(constructed, "\u4e00\u4e8c\u4e09");
    // Three characters of three bytes each give 9, so room for two bytes a character would cut the
    // text.
    EXPECT_EQ(constructed.Size(), 9);
    CString assigned;
    assigned = text;
    EXPECT_STREQ(assigned, "\u4e00\u4e8c\u4e09");
}
