/*
 * Checks a list of key and option pairs that keeps its positions stable: Insert overwrites the
 * first pair of a held key where it stands, add appends even when the key is already there, and
 * Lookup answers the position of an equal pair or -1. The parameterised tests run over several
 * fill levels and count positions from fill(), while the last two build a large cache directly to
 * reach the key index.
 */
#include "constraints/KVCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<KVPair> pairsOf(const KVCache& cache) {
    return {cache.Pairs().begin(), cache.Pairs().end()};
}

// Small caches search linearly, large ones through the key index: every case
// runs with a few filler pairs and with many, so both paths behave the same.
class KVCacheTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Filler keys start at 100, clear of the small keys the tests use, and take positions 0 to
        // fill() - 1, so the first pair a test adds sits at fill().
        for (int key = 100; key < 100 + GetParam(); ++key)
            cache.Insert(key, 1);
    }
    int fill() const { return GetParam(); }
    KVCache cache;
};

TEST_P(KVCacheTest, InsertReplacesTheOptionOfAHeldKeyInPlace) {
    cache.Insert(3, 7);
    cache.Insert(4, 1);
    cache.Insert(3, 9);
    ASSERT_EQ(cache.size(), fill() + 2);
    EXPECT_EQ(cache.GetKV(fill()), (KVPair{3, 9}));
    EXPECT_EQ(cache.GetKV(fill() + 1), (KVPair{4, 1}));
    EXPECT_EQ(cache.Lookup({3, 7}), -1);
    EXPECT_EQ(cache.Lookup({3, 9}), fill());
}

TEST_P(KVCacheTest, AddKeepsRepeatedKeysAndLookupFindsTheFirstEqualPair) {
    cache.Insert(3, 7);
    cache.Insert(3, 9);
    // Both repeats are appended, at fill() + 1 and fill() + 2, and Lookup must report the earlier
    // one.
    cache.add({3, 7});
    cache.add({3, 7});
    ASSERT_EQ(cache.size(), fill() + 3);
    EXPECT_TRUE(cache.HasRepeatedKeys());
    EXPECT_EQ(cache.Lookup({3, 9}), fill());
    EXPECT_EQ(cache.Lookup({3, 7}), fill() + 1);
    // Insert changes only the first pair of the key.
    cache.Insert(3, 5);
    EXPECT_EQ(cache.GetKV(fill()), (KVPair{3, 5}));
    EXPECT_EQ(cache.Lookup({3, 7}), fill() + 1);
    EXPECT_EQ(cache.Lookup({3, 9}), -1);
}

TEST_P(KVCacheTest, NegativeKeyIsNotInserted) {
    cache.Insert(-1, 5);
    EXPECT_EQ(cache.size(), fill());
    EXPECT_EQ(cache.Lookup({-1, 5}), -1);
}

TEST_P(KVCacheTest, LookupOfAPairNotHeldAnswersMinusOne) {
    cache.Insert(3, 7);
    EXPECT_EQ(cache.Lookup({3, 8}), -1);
    EXPECT_EQ(cache.Lookup({8, 7}), -1);
    EXPECT_FALSE(cache.HasRepeatedKeys());
}

TEST_P(KVCacheTest, CopyHoldsTheSamePairsAndAnswersTheSameAfterwards) {
    cache.Insert(3, 7);
    KVCache copy = cache;
    copy.Insert(3, 8);
    copy.Insert(5, 1);
    EXPECT_EQ(cache.Lookup({3, 7}), fill());
    EXPECT_EQ(copy.Lookup({3, 8}), fill());
    EXPECT_EQ(copy.Lookup({5, 1}), fill() + 1);
    EXPECT_EQ(cache.FindKey(5), -1);
}

INSTANTIATE_TEST_SUITE_P(SmallAndIndexed, KVCacheTest, testing::Values(0, 3, 15, 40));

TEST(KVCacheIndexTest, PairsAddedBeforeTheIndexExistsAreFoundThroughIt) {
    KVCache cache;
    cache.add({1, 1});
    cache.add({1, 2});
    // Two pairs of key 1 come first, so key n lands at position n from 2 to 49.
    for (int key = 2; key < 50; ++key)
        cache.add({key, key});
    EXPECT_EQ(cache.Lookup({1, 1}), 0);
    EXPECT_EQ(cache.Lookup({1, 2}), 1);
    EXPECT_EQ(cache.Lookup({49, 49}), 49);
    cache.Insert(1, 9);
    EXPECT_EQ(pairsOf(cache)[0], (KVPair{1, 9}));
    EXPECT_EQ(pairsOf(cache)[1], (KVPair{1, 2}));
}

TEST(KVCacheIndexTest, KeysOutsideTheDenseRangeAreIndexedToo) {
    KVCache cache;
    for (int key = 0; key < 20; ++key)
        cache.Insert(key, key);
    // Unlike Insert, add accepts a negative key. It takes position 20 after the twenty fillers,
    // and its repeat below takes 22.
    cache.add({-5, 1});
    cache.Insert(1 << 24, 2);
    cache.add({-5, 3});
    EXPECT_EQ(cache.Lookup({-5, 1}), 20);
    EXPECT_EQ(cache.Lookup({-5, 3}), 22);
    EXPECT_EQ(cache.Lookup({1 << 24, 2}), 21);
    cache.Insert(1 << 24, 4);
    EXPECT_EQ(cache.size(), 23);
    EXPECT_EQ(cache.Lookup({1 << 24, 4}), 21);
    EXPECT_EQ(cache.FindKey(1 << 23), -1);
}

} // namespace
