#include "constraints/ConstraintForest.h"
#include "constraints/KeyForest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<KVPair> pairsOf(const ItemConstraintList& list) {
    return list.Pairs();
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
    EXPECT_EQ(pairsOf(*all), (std::vector<KVPair>{{10, 30}, {11, 31}, {20, 50}, {21, 51}}));

    auto five = forest.GetConstraintList(1, 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->Option(), 5);
    EXPECT_EQ(pairsOf(*five), (std::vector<KVPair>{{20, 50}, {21, 51}}));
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
    ASSERT_NE(keys.GetItems(4), nullptr);
    EXPECT_EQ(*keys.GetItems(4), (std::vector<int32_t>{9, 1, 9}));
    EXPECT_EQ(*keys.GetItems(2), (std::vector<int32_t>{7}));
    EXPECT_EQ(keys.GetItems(3), nullptr);
}

} // namespace
