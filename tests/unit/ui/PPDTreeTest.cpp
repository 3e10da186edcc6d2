/*
 * Checks the tree of option groups, their items and a list of shortcuts, and the integer ids that
 * address them. An id encodes a group's slot and an item's place, so the limits on appending
 * follow from which ids can be told apart. Groups and items are appended first, empty groups are
 * removed next, and only then are the shortcuts' ids assigned, because removal shifts the slots.
 * The last test uses the process-wide Tree instead of one of its own.
 */
#include "ui/PPDTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

platform::StringRef Name(const std::string& utf8) {
    return platform::String::fromUtf8(utf8);
}

std::string Text(const platform::StringRef& text) {
    return text ? text->utf8() : "<null>";
}

// A group's id is its slot plus one; an item's id is that number times 100 plus its place. Slot 9
// with child 29 gives 10 * 100 + 29 = 1029.
struct IdCase {
    int32_t slot;
    int32_t child; // -1: the group itself
    int32_t id;
};

class TreeIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(TreeIdTest, AnIdNamesItsGroupAndPlace) {
    const IdCase c = GetParam();
    if (c.child < 0) {
        EXPECT_EQ(PPDTree::GroupId(c.slot), c.id);
        EXPECT_TRUE(PPDTree::IsGroupId(c.id));
    } else {
        EXPECT_EQ(PPDTree::ItemId(c.slot, c.child), c.id);
        EXPECT_FALSE(PPDTree::IsGroupId(c.id));
        EXPECT_EQ(PPDTree::ChildOfId(c.id), c.child);
    }
    EXPECT_EQ(PPDTree::SlotOfId(c.id), c.slot);
}

INSTANTIATE_TEST_SUITE_P(Ids, TreeIdTest,
                         ::testing::Values(IdCase{0, -1, 1}, IdCase{98, -1, 99}, IdCase{0, 0, 100},
                                           IdCase{0, 99, 199}, IdCase{1, 0, 200},
                                           IdCase{9, 29, 1029}, IdCase{98, 99, 9999}));

// Every append stops at its limit, and what was held keeps its meaning.
TEST(PPDTreeTest, AppendsStopAtTheLimitsTheIdsCanTellApart) {
    // One group more than slots 0 to 98 would get id 100, which already means item 0 of group 0.
    // Likewise a 101st item in group 0 would get 200, the first item of group 1.
    PPDTree tree;
    for (int32_t g = 0; g < PPDTree::kMaxGroups; ++g)
        ASSERT_TRUE(tree.AppendGroup(Name("G" + std::to_string(g)), "G" + std::to_string(g)));
    EXPECT_FALSE(tree.AppendGroup(Name("one too many"), "G99"));
    EXPECT_EQ(tree.GroupCount(), PPDTree::kMaxGroups);

    for (int32_t c = 0; c < PPDTree::kMaxItemsPerGroup; ++c)
        ASSERT_TRUE(tree.AppendItem(0, Name("item"), "*K" + std::to_string(c)));
    EXPECT_FALSE(tree.AppendItem(0, Name("item"), "*K100"));
    // The refused append has not disturbed the last item that fitted.
    EXPECT_EQ(tree.KeywordOfId(PPDTree::ItemId(0, 99)), "*K99");
    EXPECT_EQ(tree.GroupOfId(PPDTree::ItemId(1, 0)), &tree.Groups()[1]);
    EXPECT_EQ(tree.ItemOfId(PPDTree::ItemId(1, 0)), nullptr) << "group 1 has no items";

    for (int32_t s = 0; s < PPDTree::kMaxShortcuts; ++s)
        ASSERT_TRUE(tree.AppendShortcut("*S" + std::to_string(s)));
    EXPECT_FALSE(tree.AppendShortcut("*S99"));
    EXPECT_EQ(tree.ShortcutCount(), PPDTree::kMaxShortcuts);
}

TEST(PPDTreeTest, AKeywordLongerThanSixtyThreeCharactersIsRefusedNotCut) {
    PPDTree tree;
    ASSERT_TRUE(tree.AppendGroup(Name("G"), "G"));
    // Exactly at the limit is still accepted; one character more is refused whole, since a
    // shortened keyword could match another control or none.
    const std::string fits(PPDTree::kMaxKeywordLength, 'k');
    EXPECT_TRUE(tree.AppendItem(0, Name("fits"), fits));
    EXPECT_FALSE(tree.AppendItem(0, Name("too long"), fits + "k"));
    EXPECT_TRUE(tree.AppendShortcut(fits));
    EXPECT_FALSE(tree.AppendShortcut(fits + "k"));
    EXPECT_FALSE(tree.AppendShortcut(""));
    // Only the fitting item counts, so a refused append leaves nothing behind.
    EXPECT_EQ(tree.Groups()[0].ChildCount(), 1);
}

// Ids are given after the empty groups are gone, so each names its own item.
TEST(PPDTreeTest, IdsAssignedAfterEmptyGroupsGoNameTheShortcutsOwnItems) {
    PPDTree tree;
    tree.AppendGroup(Name("Pane"), "FPPane");
    tree.AppendGroup(Name("Expert"), "FPExpert");
    tree.AppendGroup(Name("Finishing"), "FPFinishing");
    tree.AppendGroup(Name("Layout"), "FPLayout");
    tree.AppendItem(2, Name("Two-Sided"), "*KZDuplex");
    tree.AppendItem(3, Name("Rotate"), "*KZOrientation");
    tree.AppendShortcut("*KZOrientation");
    tree.AppendShortcut("*KZDuplex");
    tree.AppendShortcut("*KZMissing");

    // Removing Pane and Expert moves Finishing from slot 2 to 0 and Layout from 3 to 1. The duplex
    // item is therefore 100 and the orientation item 200; ids assigned before the removal would
    // have been 300 and 400.
    tree.RemoveEmptyGroups();
    tree.AssignTreeItemIds();

    ASSERT_EQ(tree.GroupCount(), 2);
    EXPECT_EQ(tree.Shortcuts()[0].mTreeItemId, 200);
    EXPECT_EQ(tree.Shortcuts()[1].mTreeItemId, 100);
    // A shortcut without a matching item gets 0, which is neither a group's id nor an item's.
    EXPECT_EQ(tree.Shortcuts()[2].mTreeItemId, 0);
    EXPECT_EQ(Text(tree.DisplayNameOfId(200)), "Rotate");
    EXPECT_EQ(Text(tree.DisplayNameOfId(1)), "Finishing");
    EXPECT_EQ(tree.ChildIds(2), (std::vector<int32_t>{200}));
}

TEST(PPDTreeTest, IdsThatNameNothingHaveNoNameKeywordOrChildren) {
    PPDTree tree;
    tree.AppendGroup(Name("Finishing"), "FPFinishing");
    tree.AppendItem(0, Name("Two-Sided"), "*KZDuplex");
    // One group with one item makes 1 and 100 the only valid ids. The list probes around them: 2
    // and 99 are groups that do not exist, 101 is a missing item, and 200 lies in a missing group.
    for (int32_t id : {0, -1, 2, 99, 101, 200, 9999}) {
        EXPECT_FALSE(tree.DisplayNameOfId(id)) << id;
        EXPECT_EQ(tree.KeywordOfId(id), "") << id;
    }
    EXPECT_TRUE(tree.ChildIds(100).empty()) << "an item has no children";
    EXPECT_EQ(tree.KeywordOfId(1), "") << "a group has no keyword of a control";
}

TEST(PPDTreeTest, GetShortcutFromKeywordFindsTheFirstOfTheProcessWideTree) {
    // The tree outlives the test, so it is cleared here and at the end to keep its shortcuts from
    // mixing with those of other tests.
    Tree.Clear();
    Tree.AppendShortcut("*KZDuplex", nullptr, 100);
    Tree.AppendShortcut("*KZDuplex", nullptr, 101);
    ASSERT_NE(GetShortcutFromKeyword("*KZDuplex"), nullptr);
    // The same keyword may be held twice. The differing ids 100 and 101 show which entry was
    // found, and the earlier one wins.
    EXPECT_EQ(GetShortcutFromKeyword("*KZDuplex")->mTreeItemId, 100);
    EXPECT_EQ(GetShortcutFromKeyword("*KZSort"), nullptr);
    EXPECT_EQ(GetShortcutFromKeyword(nullptr), nullptr);
    Tree.Clear();
}

} // namespace
