/*
 * Checks how wide text becomes bytes of the current locale within a byte limit, and how such bytes
 * are read back. The first tests cut text directly and then through a whole list written to a
 * segment and read again. The others cover text the locale cannot hold, bytes that are cut or
 * malformed, and decimal numbers. The fixture's UTF-8 locale decides how many bytes a character
 * takes.
 */
#include "ui/SegmentText.h"
#include "ui/SharedMemoryList.h"
#include "ui/SharedMemoryListPairs.h"

#include "SegmentTestSupport.h"

namespace {

class SegmentTextTest : public SegmentTest {};

} // namespace

TEST_F(SegmentTextTest, CutsFallBetweenCharacters) {
    struct Case {
        std::wstring text;
        std::size_t limit;
        std::size_t bytes; // of the cut text
    };
    const Case cases[] = {
        {std::wstring(63, L'a') + L"é", 64, 63},    // é needs two bytes, one is left
        {std::wstring(62, L'a') + L"é", 64, 64},    // it fits exactly
        {std::wstring(510, L'a') + L"€", 512, 510}, // three bytes, two left
        {std::wstring(509, L'a') + L"€", 512, 512},
        {std::wstring(511, L'a') + L"😀", 512, 511}, // four bytes, one left
        {L"short", 64, 5},
    };
    for (const Case& c : cases) {
        auto cut = ToSegmentText(c.text, c.limit);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->size(), c.bytes) << c.limit;
        auto back = FromSegmentText(*cut);
        ASSERT_TRUE(back);
        // The prefix is measured by the decoded text's own length because c.bytes counts bytes:
        // 509 letters and a euro sign are 512 bytes but 510 characters.
        EXPECT_EQ(*back, c.text.substr(0, back->size())) << "not a prefix of the text";
    }
}

TEST_F(SegmentTextTest, KeysAndValuesAreCutToTheirFieldsBetweenCharacters) {
    auto segment = SharedMemoryList::Create();
    ASSERT_NE(segment, nullptr);
    SDMKeyValueList list;
    list.Append(std::wstring(63, L'k') + L"ü", std::wstring(510, L'v') + L"€");
    // 70 and 600 letters overrun both fields, so each is filled to its last byte, with no room for
    // a NUL.
    list.Append(std::wstring(70, L'k'), std::wstring(600, L'v'));
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*segment, list), 0);

    EXPECT_EQ(segment->ReadText(SharedMemoryList::Key(0)), std::string(63, 'k'));
    EXPECT_EQ(segment->ReadText(SharedMemoryList::Value(0)), std::string(510, 'v'));
    EXPECT_EQ(segment->ReadText(SharedMemoryList::Key(1)), std::string(64, 'k'));
    EXPECT_EQ(segment->ReadText(SharedMemoryList::Value(1)), std::string(512, 'v'));

    auto back = Create_SDMList_From_SharedMemoryList(*segment);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->items[0].key, std::wstring(63, L'k'));
    EXPECT_EQ(back->items[1].value, std::wstring(512, L'v'));
}

TEST_F(SegmentTextTest, TextBeyondTheLocaleIsRefusedNotWrittenHalf) {
    // Replaces the fixture's UTF-8 locale until the test returns; the segment and list below are
    // written under it too.
    LocaleScope ascii("C");
    EXPECT_EQ(ToSegmentText(L"Mark"), "Mark");
    EXPECT_FALSE(ToSegmentText(L"Entwürfe"));
    EXPECT_FALSE(FromSegmentText("Entw\xC3\xBC"
                                 "rfe"));
    EXPECT_FALSE(Utf8ToSegmentText("Entw\xC3\xBC"
                                   "rfe"));

    // In the list, such a pair keeps its place with an empty key and value.
    auto segment = SharedMemoryList::Create();
    ASSERT_NE(segment, nullptr);
    SDMKeyValueList list;
    list.Append(L"KZNote", L"Entwürfe");
    list.Append(L"KZDuplex", L"None");
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*segment, list), 0);
    EXPECT_EQ(segment->ReadText(SharedMemoryList::Value(0)), "");
    EXPECT_EQ(segment->ReadText(SharedMemoryList::Key(1)), "KZDuplex");
}

TEST_F(SegmentTextTest, ReadingStopsAtTheFirstNulAndDropsACharacterCutAtTheEnd) {
    EXPECT_EQ(FromSegmentText(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(FromSegmentText("ab\xE2\x82"), L"ab");
    // A bad byte with more text after it refuses the whole text, unlike the unfinished character
    // at the end above. The literal is split because b is a hex digit and would join the escape.
    EXPECT_FALSE(FromSegmentText("a\xFF"
                                 "b"));
    EXPECT_EQ(SegmentTextToUtf8("Gr\xC3\xBC\xC3\x9F"), "Gr\xC3\xBC\xC3\x9F");
}

TEST_F(SegmentTextTest, NumbersAreReadAsAtoiReadsThemWithoutOverflow) {
    struct Case {
        const char* text;
        long long expected;
    };
    // Leading blanks and a sign are taken and reading stops at the first other character, so "
    // -7x" is -7 and "x1" is 0. Twenty nines do not fit a long long and end at the cap of 10^12.
    for (const Case& c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"+3", 3}, Case{"x1", 0},
                          Case{"", 0}, Case{"99999999999999999999", 1'000'000'000'000LL}})
        EXPECT_EQ(SegmentDecimal(c.text), c.expected) << c.text;
}
