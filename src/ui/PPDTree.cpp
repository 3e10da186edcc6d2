/*
 * Keeps groups, their items and the shortcuts in plain vectors, and turns a position in them into
 * an id and back by arithmetic alone. Appends check the limits first, lookups by id go through
 * GroupOfId and ItemOfId, and a lookup by keyword is a linear scan. Because an id encodes
 * positions, removing a group can make older ids name something else; the ids stored in shortcuts
 * follow only when AssignTreeItemIds runs again.
 */
#include "ui/PPDTree.h"

#include <algorithm>

PPDTree Tree;

bool PPDTree::FitsKeyword(std::string_view keyword) {
    return !keyword.empty() && keyword.size() <= kMaxKeywordLength;
}

bool PPDTree::AppendGroup(platform::StringRef displayName, std::string_view keyword) {
    // An empty keyword passes here, unlike in AppendItem: PopulatePPDTree adds its last group with
    // one.
    if (GroupCount() >= kMaxGroups || keyword.size() > kMaxKeywordLength)
        return false;
    mGroups.push_back({std::move(displayName), std::string(keyword), {}});
    return true;
}

bool PPDTree::AppendItem(int32_t slot, platform::StringRef displayName, std::string_view keyword) {
    if (slot < 0 || slot >= GroupCount() || !FitsKeyword(keyword))
        return false;
    PPDTreeGroup& group = mGroups[slot];
    if (group.ChildCount() >= kMaxItemsPerGroup)
        return false;
    group.mItems.push_back({std::move(displayName), std::string(keyword)});
    return true;
}

void PPDTree::RemoveEmptyGroups() {
    // Later groups move down: with slot 0 empty, the item that had id 200 has id 100 afterwards.
    std::erase_if(mGroups, [](const PPDTreeGroup& group) { return group.mItems.empty(); });
}

const PPDTreeGroup* PPDTree::GroupOfId(int32_t id) const {
    // IsGroupId also holds for 0 and negative ids, so they are turned away before SlotOfId
    // subtracts 1, which would overflow for the smallest int32_t.
    if (id <= 0)
        return nullptr;
    const int32_t slot = SlotOfId(id);
    return slot >= 0 && slot < GroupCount() ? &mGroups[slot] : nullptr;
}

const PPDTreeItem* PPDTree::ItemOfId(int32_t id) const {
    if (IsGroupId(id))
        return nullptr;
    const PPDTreeGroup* group = GroupOfId(id);
    // Id 205 gives slot 205 / 100 - 1 = 1 and child 5. Ids here are above 99, so the child cannot
    // be negative and only its upper bound needs a test.
    const int32_t child = ChildOfId(id);
    return group != nullptr && child < group->ChildCount() ? &group->mItems[child] : nullptr;
}

platform::StringRef PPDTree::DisplayNameOfId(int32_t id) const {
    if (IsGroupId(id)) {
        const PPDTreeGroup* group = GroupOfId(id);
        return group != nullptr ? group->mDisplayName : nullptr;
    }
    const PPDTreeItem* item = ItemOfId(id);
    return item != nullptr ? item->mDisplayName : nullptr;
}

std::string PPDTree::KeywordOfId(int32_t id) const {
    const PPDTreeItem* item = ItemOfId(id);
    return item != nullptr ? item->mKeyword : std::string();
}

int32_t PPDTree::IdOfKeyword(std::string_view keyword) const {
    for (int32_t slot = 0; slot < GroupCount(); ++slot) {
        const PPDTreeGroup& group = mGroups[slot];
        for (int32_t child = 0; child < group.ChildCount(); ++child)
            if (group.mItems[child].mKeyword == keyword)
                return ItemId(slot, child);
    }
    // 0 cannot be mistaken for a match, as the smallest item id is ItemId(0, 0) = 100.
    return 0;
}

std::vector<int32_t> PPDTree::ChildIds(int32_t groupId) const {
    std::vector<int32_t> ids;
    // Without this test an item id would resolve to its group and yield the item's siblings.
    if (!IsGroupId(groupId))
        return ids;
    if (const PPDTreeGroup* group = GroupOfId(groupId))
        for (int32_t child = 0; child < group->ChildCount(); ++child)
            ids.push_back(ItemId(SlotOfId(groupId), child));
    return ids;
}

bool PPDTree::AppendShortcut(std::string_view keyword, platform::StringRef displayName,
                             int32_t treeItemId) {
    if (ShortcutCount() >= kMaxShortcuts || !FitsKeyword(keyword))
        return false;
    mShortcuts.push_back({std::move(displayName), std::string(keyword), treeItemId});
    return true;
}

void PPDTree::AssignTreeItemIds() {
    for (PPDTreeShortcut& shortcut : mShortcuts)
        shortcut.mTreeItemId = IdOfKeyword(shortcut.mKeyword);
}

void PPDTree::Clear() {
    mGroups.clear();
    mShortcuts.clear();
}

PPDTreeShortcut* GetShortcutFromKeyword(const char* keyword) {
    if (keyword == nullptr)
        return nullptr;
    auto& shortcuts = Tree.Shortcuts();
    auto found =
        std::find_if(shortcuts.begin(), shortcuts.end(),
                     [keyword](const PPDTreeShortcut& s) { return s.mKeyword == keyword; });
    // The pointer leads into the tree's vector, so appending or clearing shortcuts can invalidate
    // it.
    return found != shortcuts.end() ? &*found : nullptr;
}
