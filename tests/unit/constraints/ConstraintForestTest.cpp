/*
 * Pins down how two stores keyed by integer ids hand back what was inserted. ConstraintForest
 * takes lines saying that one (key, option) pair forbids another, and answers with the forbidden
 * pairs of one option, or of the whole key when asked for option -1. KeyForest takes the options a
 * key offers and returns them per key. The tests fill a store of their own and read it through
 * pairsOf or optionsOf, which copy the answer into a plain vector so that order and repeats are
 * compared as well as content.
 */
#include "constraints/ConstraintForest.h"
#include "constraints/KeyForest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<KVPair> pairsOf(const ItemConstraintList& list) {
    return {list.Pairs().begin(), list.Pairs().end()};
}

std::vector<int32_t> optionsOf(const KeyForest& keys, int32_t key) {
    const KeyForest::OptionArray options = keys.GetItems(key);
    return {options.begin(), options.end()};
}

TEST(ConstraintForestTest, AllOptionsOfAKeyComeInAscendingOptionOrder) {
    ConstraintForest forest;
    forest.insert(1, 5, 20, 50, kConstraintForbids);
    forest.insert(1, 2, 10, 30, kConstraintForbids);
    forest.insert(1, 5, 21, 51, kConstraintForbids);
    forest.insert(1, 2, 11, 31, kConstraintForbids);
    forest.insert(7, 0, 1, 2, kConstraintForbids);

    auto all = forest.GetConstraintList(1, -1);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Option(), -1);
    // The list for the whole key is ordered by option first and by insertion within an option:
    // (10, 30) and (11, 31) belong to option 2, so they precede the pairs of option 5 although
    // option 5 was inserted first.
    EXPECT_EQ(pairsOf(*all), (std::vector<KVPair>{{10, 30}, {11, 31}, {20, 50}, {21, 51}}));

    auto five = forest.GetConstraintList(1, 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->Option(), 5);
    EXPECT_EQ(pairsOf(*five), (std::vector<KVPair>{{20, 50}, {21, 51}}));
}

// Enough options in one key that lookups no longer scan, first inserted in a
// shuffled order, each with two pairs inserted apart.
TEST(ConstraintForestTest, ManyOptionsInAnyOrderAreFoundAndWalkedInAscendingOrder) {
    // 17 and 40 share no factor, so n * 17 % 40 hits each option from 0 to 39 exactly once,
    // beginning 0, 17, 34, 11.
    std::vector<int32_t> options(40);
    for (int32_t n = 0; n < 40; ++n)
        options[static_cast<std::size_t>(n)] = (n * 17) % 40;
    ConstraintForest forest;
    for (int32_t option : options)
        forest.insert(3, option, 100, option, kConstraintForbids);
    for (int32_t option : options)
        forest.insert(3, option, 200, option, kConstraintForbids);

    std::vector<KVPair> ascending;
    for (int32_t option = 0; option < 40; ++option) {
        auto list = forest.GetConstraintList(3, option);
        ASSERT_TRUE(list);
        EXPECT_EQ(pairsOf(*list), (std::vector<KVPair>{{100, option}, {200, option}}));
        // Joins the lists of the single options in ascending order; the lookup with -1 below must
        // equal this whole sequence.
        ascending.insert(ascending.end(), {{100, option}, {200, option}});
    }
    // Key 3 has constraints but option 40 has none, so the answer is an empty list that can be
    // dereferenced, not null.
    EXPECT_EQ(forest.GetConstraintList(3, 40)->size(), 0);
    EXPECT_EQ(pairsOf(*forest.GetConstraintList(3, -1)), ascending);
}

TEST(ConstraintForestTest, UnconstrainedKeyGivesNoListButUnconstrainedOptionGivesAnEmptyOne) {
    ConstraintForest forest;
    forest.insert(1, 2, 3, 4, kConstraintForbids);

    EXPECT_EQ(forest.GetConstraintList(9, 2), nullptr);
    EXPECT_EQ(forest.GetConstraintList(9, -1), nullptr);
    EXPECT_EQ(forest.GetConstraintList(3, 4), nullptr); // constraints are one-way

    auto empty = forest.GetConstraintList(1, 8);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0);
    EXPECT_EQ(empty->Option(), 8);
}

TEST(ConstraintForestTest, AConstraintInsertedTwiceIsListedTwice) {
    ConstraintForest forest;
    forest.insert(1, 2, 3, 4, kConstraintForbids);
    forest.insert(1, 2, 3, 4, kConstraintForbids);
    auto list = forest.GetConstraintList(1, 2);
    ASSERT_TRUE(list);
    EXPECT_EQ(pairsOf(*list), (std::vector<KVPair>{{3, 4}, {3, 4}}));
}

TEST(ConstraintForestTest, ListsHandedOutAreCopiesTheStoreDoesNotChangeUnder) {
    ConstraintForest forest;
    forest.insert(1, 2, 3, 4, kConstraintForbids);
    auto before = forest.GetConstraintList(1, 2);
    forest.insert(1, 2, 5, 6, kConstraintForbids);
    EXPECT_EQ(before->size(), 1);
    EXPECT_EQ(forest.GetConstraintList(1, 2)->size(), 2);
}

TEST(ItemConstraintListTest, AppendingAListToItselfDoublesIt) {
    ItemConstraintList list(3);
    list.push_back({1, 2});
    list.push_back({3, 4});
    // Source and target are the same list, so the append has to stop after the two pairs held at
    // the start.
    list += list;
    EXPECT_EQ(pairsOf(list), (std::vector<KVPair>{{1, 2}, {3, 4}, {1, 2}, {3, 4}}));
    ItemConstraintList copy(list);
    EXPECT_EQ(copy.Option(), 3);
    EXPECT_EQ(copy[2], (KVPair{1, 2}));
}

TEST(KeyForestTest, OptionsKeepInsertionOrderAndRepeats) {
    KeyForest keys;
    keys.insert(4, 9);
    keys.insert(4, 1);
    keys.insert(4, 9);
    keys.insert(2, 7);
    EXPECT_EQ(optionsOf(keys, 4), (std::vector<int32_t>{9, 1, 9}));
    EXPECT_EQ(optionsOf(keys, 2), (std::vector<int32_t>{7}));
    EXPECT_TRUE(keys.GetItems(3).empty());
}

// Keys whose options come interleaved, so runs of options cannot simply grow
// where they are.
TEST(KeyForestTest, InterleavedKeysKeepEachKeysOptionsInOrder) {
    KeyForest keys;
    std::vector<std::vector<int32_t>> expected(3);
    for (int32_t n = 0; n < 50; ++n) {
        // Gives 0, 1, 2, 1, 0, 2 for n from 0 to 5 and then repeats, so no key gets two insertions
        // in a row.
        const int32_t key = n % 3 == 2 ? 2 : n % 2;
        keys.insert(key, n);
        expected[static_cast<std::size_t>(key)].push_back(n);
    }
    for (int32_t key = 0; key < 3; ++key)
        EXPECT_EQ(optionsOf(keys, key), expected[static_cast<std::size_t>(key)]);
}

} // namespace
