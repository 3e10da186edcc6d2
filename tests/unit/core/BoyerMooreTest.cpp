/*
 * Checks a byte search that skips ahead through a table built from the search string. An object
 * keeps its data and its search string separately, so either can be set anew while the other
 * stays, and a match is reported relative to the starting offset, with -1 for none. The helper
 * find runs a search over a block of exact size, and the random test compares its answers with
 * std::search.
 */
#include "core/BoyerMoore.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace {

// A heap block of exactly the given bytes, so that the address sanitizer
// reports any read beyond it.
std::unique_ptr<unsigned char[]> exactBlock(const std::string& bytes) {
    auto block = std::make_unique<unsigned char[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

int32_t find(const std::string& pattern, const std::string& data, int32_t offset = 0) {
    auto block = exactBlock(data);
    BoyerMoore bm;
    // The block stays owned by this function, so it outlives the search that reads it through the
    // raw pointer.
    bm.SetSearchData(block.get(), static_cast<int32_t>(data.size()));
    return bm.Search(offset, pattern.data(), static_cast<int16_t>(pattern.size()));
}

// Deriving from BoyerMoore gives the tests access to its skip table, which the public interface is
// not used for.
struct SkipTableView : BoyerMoore {
    unsigned char Skip(unsigned char byte) const { return mSkipTable[byte]; }
};

} // namespace

TEST(BoyerMoore, FindsTheFirstMatchOrAnswersMinusOne) {
    struct Case {
        std::string pattern, data;
        int32_t position;
    } cases[] = {
        {"a", "bbab a", 2},
        {"z", "bbab a", -1},
        {"*PCFileName", "*PPD-Adobe: \"4.3\"\n*PCFileName: \"KZ56.PPD\"\n", 18},
        {"end", "the end", 4},             // match at the very end of the block
        {"ends", "the end", -1},           // would need a byte beyond the block
        {"longer than data", "short", -1}, // never reads beyond the block
        {"Xbc", "abc", -1},                // differs only in its first byte
        {"abc", "abc", 0},
        {"aab", "aaaab", 2},
        {"", "abc", -1},
        {"x", "", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.pattern, c.data), c.position) << c.pattern << " in " << c.data;
    }
}

TEST(BoyerMoore, PositionsCountFromTheOffset) {
    // From offset 1 the data left is "b-ab", where "ab" starts at 2. Offsets at the end, past it
    // or below zero answer -1.
    EXPECT_EQ(find("ab", "ab-ab", 1), 2);
    EXPECT_EQ(find("ab", "ab-ab", 3), 0);
    EXPECT_EQ(find("ab", "ab-ab", 4), -1);
    EXPECT_EQ(find("ab", "ab-ab", 5), -1);
    EXPECT_EQ(find("ab", "ab-ab", 6), -1);
    EXPECT_EQ(find("ab", "ab-ab", -1), -1);
}

TEST(BoyerMoore, AgreesWithAPlainSearch) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 3);
    for (int round = 0; round < 2000; ++round) {
        std::string data(random() % 64, '\0');
        for (char& c : data) {
            // Yields the bytes 0xFD, 0xFE, 0xFF and, as 0x100 wraps, 0x00. So few values make
            // partial matches frequent, and they cover bytes that are negative as signed char as
            // well as the zero byte.
            c = static_cast<char>(0xFD + byte(random));
        }
        std::string pattern(1 + random() % 6, '\0');
        for (char& c : pattern) {
            c = static_cast<char>(0xFD + byte(random));
        }
        auto at = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
        int32_t expected = at == data.end() ? -1 : static_cast<int32_t>(at - data.begin());
        ASSERT_EQ(find(pattern, data), expected) << "round " << round;
    }
}

TEST(BoyerMoore, SearchWithoutAStringKeepsThePreviousOne) {
    std::string data = "x:PCFileName:PCFileName";
    BoyerMoore bm;
    bm.SetSearchData(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(bm.Search(0, "PCFileName", 10), 2);
    // The second occurrence starts at 13, which is 10 counted from offset 3.
    EXPECT_EQ(bm.Search(3), 10);

    // A Pascal string: the first byte is the length, and no terminating zero follows.
    unsigned char pascal[] = {3, 'N', 'a', 'm'};
    EXPECT_EQ(bm.Search(0, pascal), 8);
    EXPECT_EQ(bm.GetSearchStringLength(), 3);
    EXPECT_EQ(std::memcmp(bm.GetSearchString(), "Nam", 3), 0);

    bm.SetSearchData(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(bm.Search(), 8);
}

TEST(BoyerMoore, SkipTableGivesEachByteItsLastDistanceFromTheEnd) {
    SkipTableView bm;
    bm.SetSearchString("abca", 4);
    // The last a is the final byte, so its distance is 0 and the earlier a does not count. A byte
    // that is absent gets the full length, 4.
    EXPECT_EQ(bm.Skip('a'), 0);
    EXPECT_EQ(bm.Skip('c'), 1);
    EXPECT_EQ(bm.Skip('b'), 2);
    EXPECT_EQ(bm.Skip(0xFF), 4);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    bm.SetSearchString("\xFF"
                       "b",
                       2);
    EXPECT_EQ(bm.Skip(0xFF), 1);
}

TEST(BoyerMoore, SearchStringsUpTo256BytesAreKept) {
    // With 256 bytes the full length is one more than an unsigned char can hold, which makes this
    // the edge case for skip distances.
    std::string pattern(255, 'q');
    pattern += 'r';
    std::string data(2, 'x');
    data += pattern;
    EXPECT_EQ(find(pattern, data), 2);

    BoyerMoore bm;
    std::string tooLong(257, 'q');
    bm.SetSearchString(tooLong.data(), static_cast<int16_t>(tooLong.size()));
    // One byte more is refused, leaving an empty search string that finds nothing even in valid
    // data.
    EXPECT_EQ(bm.GetSearchStringLength(), 0);
    bm.SetSearchData(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(bm.Search(), -1);
}

TEST(BoyerMoore, ComparesBytesExactlyWhateverTheCaseFlag) {
    std::string data = "pcfilename";
    BoyerMoore bm;
    EXPECT_TRUE(bm.GetCaseSensitive());
    bm.SetCaseSensitve(false);
    EXPECT_FALSE(bm.GetCaseSensitive());
    bm.SetSearchData(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(bm.Search(0, "PCFileName", 10), -1);
}

TEST(BoyerMoore, NoDataFindsNothing) {
    BoyerMoore bm;
    EXPECT_EQ(bm.Search(0, "a", 1), -1);
    // A null block counts as no data, whatever length comes with it.
    bm.SetSearchData(nullptr, 10);
    EXPECT_EQ(bm.Search(), -1);
}
