/*
 * Checks CStringSoup, a table that numbers distinct texts from 0 in the order of their first
 * insertion. Insert adds a text or answers the number it already has, and Find goes both ways:
 * from text to number, with -1 for an unknown text, and from number to text, with null outside the
 * table. Each test starts with an empty table of its own, so the expected numbers follow from its
 * inserts alone.
 */
#include "core/CStringSoup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CStringSoupTest, InsertingTheSameNameTwiceAnswersOneIndexAndKeepsOneEntry) {
    CStringSoup soup;
    EXPECT_EQ(soup.Insert("*KZDuplex"), 0);
    EXPECT_EQ(soup.Insert("DuplexTumble"), 1);
    EXPECT_EQ(soup.Insert("*KZDuplex"), 0);
    EXPECT_EQ(soup.size(), 2);
    EXPECT_STREQ(soup.Find(0), "*KZDuplex");
    EXPECT_EQ(soup.Find("DuplexTumble"), 1);
}

TEST(CStringSoupTest, FindComparesBytesExactly) {
    CStringSoup soup;
    soup.Insert("A4");
    EXPECT_EQ(soup.Find("a4"), -1);
    EXPECT_EQ(soup.Find("A4 "), -1);
    EXPECT_EQ(soup.Find("A"), -1);
    // The byte 0xFF is negative where char is signed, so it shows whether bytes above 0x7F are
    // looked up like the others.
    EXPECT_EQ(soup.Find("\xFF"), -1);
    EXPECT_EQ(soup.Insert("\xFF"), 1);
    EXPECT_EQ(soup.Find("\xFF"), 1);
}

TEST(CStringSoupTest, IndicesFollowFirstInsertionAndTextsStayPutWhileTheTableGrows) {
    CStringSoup soup;
    std::vector<const char*> texts;
    // Well past the reserved room, so the table and its index have to grow.
    for (int i = 0; i < 5000; ++i) {
        std::string name = "*Opt" + std::to_string(i);
        ASSERT_EQ(soup.Insert(name.c_str()), i);
        // The pointer is kept and compared by address below, so a growing table may not move the
        // texts it has handed out.
        texts.push_back(soup.Find(i));
    }
    EXPECT_EQ(soup.size(), 5000);
    for (int i = 0; i < 5000; i += 499) {
        std::string name = "*Opt" + std::to_string(i);
        EXPECT_EQ(soup.Find(name.c_str()), i);
        EXPECT_EQ(soup.Find(i), texts[static_cast<std::size_t>(i)]);
        EXPECT_STREQ(soup.Find(i), name.c_str());
        EXPECT_EQ(soup.Insert(name.c_str()), i);
    }
    EXPECT_EQ(soup.size(), 5000);
}

TEST(CStringSoupTest, ClearEmptiesTheTableAndNumberingStartsAgain) {
    CStringSoup soup;
    soup.Insert("*A");
    soup.Insert("*B");
    soup.Clear();
    EXPECT_EQ(soup.size(), 0);
    EXPECT_EQ(soup.Find("*A"), -1);
    EXPECT_EQ(soup.Find(0), nullptr);
    // "*B" had number 1 before Clear and gets 0 now, being the first text inserted again.
    EXPECT_EQ(soup.Insert("*B"), 0);
    EXPECT_EQ(soup.Find("*B"), 0);
}

TEST(CStringSoupTest, IndexOutsideTheTableAnswersNull) {
    CStringSoup soup;
    soup.Insert("*A");
    EXPECT_EQ(soup.Find(-1), nullptr);
    EXPECT_EQ(soup.Find(1), nullptr);
}

TEST(CStringSoupTest, NullNameIsTheEmptyText) {
    CStringSoup soup;
    EXPECT_EQ(soup.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(soup.Insert(nullptr), 0);
    EXPECT_EQ(soup.Insert(""), 0);
    EXPECT_EQ(soup.Find(""), 0);
    EXPECT_STREQ(soup.Find(0), "");
}

// Names longer than an entry's 63 bytes are kept whole, so names that share
// their first 63 bytes stay distinct.
TEST(CStringSoupTest, NamesLongerThanAnEntryAreKeptWholeAndStayDistinct) {
    // This is the longest text that fits an entry; the next two differ from each other in their
    // last byte alone.
    const std::string fits(CStringSoup::kEntryTextLimit, 'k');
    const std::string longer = fits + "A";
    const std::string other = fits + "B";
    const std::string huge(1000, 'x');

    CStringSoup soup;
    EXPECT_EQ(soup.Insert(fits.c_str()), 0);
    EXPECT_EQ(soup.Insert(longer.c_str()), 1);
    EXPECT_EQ(soup.Insert(other.c_str()), 2);
    EXPECT_EQ(soup.Insert(huge.c_str()), 3);
    EXPECT_EQ(soup.size(), 4);

    EXPECT_EQ(soup.Find(longer.c_str()), 1);
    EXPECT_EQ(soup.Find(other.c_str()), 2);
    EXPECT_EQ(soup.Insert(other.c_str()), 2);
    EXPECT_EQ(soup.Find(fits.c_str()), 0);
    EXPECT_EQ(std::string(soup.Find(1)), longer);
    EXPECT_EQ(std::string(soup.Find(3)), huge);
}
