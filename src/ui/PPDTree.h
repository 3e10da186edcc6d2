#pragma once

// The shortcut tree: which controls of the model the basic panel may show, by
// group, and the ordered list of shortcuts its rows show. The panel fills the one
// process-wide tree, Tree, at construction (UI_Panel::PopulatePPDTreeStructure) and
// the customize dialog replaces its shortcuts on OK; both lists of the customize
// dialog name their rows by the tree's item ids.
//
// Item ids:
//   group at slot g (from 0)             g + 1               (1 to 99)
//   item c (from 0) of the group at g    100 * (g + 1) + c
// so an id of 99 or less is a group, and an id names the item's group and place
// without a table. 0 names nothing.
//
// Limits: 99 groups and 100 items per group (what the id scheme can tell apart)
// and 99 shortcuts (the rows' widget slots and the saved list of a printer); a
// keyword holds at most 63 characters. An append beyond a limit is refused and
// answered false, so nothing already in the tree changes meaning.
//
// Display names are the model's own strings, shared (a reference of the tree's
// own): they stay valid after the model is gone, but the panel clears the tree
// when it forgets its model (UI_Panel::ForgetModel). Main thread only.

#include "platform/foundation/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PPDTreeItem {
    platform::StringRef mDisplayName;
    std::string mKeyword;
};

struct PPDTreeGroup {
    platform::StringRef mDisplayName;
    std::string mKeyword;
    std::vector<PPDTreeItem> mItems;

    int32_t ChildCount() const { return static_cast<int32_t>(mItems.size()); }
};

struct PPDTreeShortcut {
    // Unset for a shortcut that came from the printer's saved list or from the
    // customize dialog: the tree item's name is shown instead.
    platform::StringRef mDisplayName;
    std::string mKeyword;
    // The tree item showing the shortcut's control; 0 until one is assigned.
    int32_t mTreeItemId = 0;
};

class PPDTree {
public:
    static constexpr int32_t kMaxGroups = 99;
    static constexpr int32_t kMaxItemsPerGroup = 100;
    static constexpr int32_t kMaxShortcuts = 99;
    static constexpr std::size_t kMaxKeywordLength = 63;
    // The largest group id; every larger id is an item.
    static constexpr int32_t kLastGroupId = 99;

    // --- The id scheme ---
    static constexpr int32_t GroupId(int32_t slot) { return slot + 1; }
    static constexpr int32_t ItemId(int32_t slot, int32_t child) {
        return 100 * (slot + 1) + child;
    }
    static constexpr bool IsGroupId(int32_t id) { return id <= kLastGroupId; }
    // The group slot an id names (a group's own, or an item's group).
    static constexpr int32_t SlotOfId(int32_t id) { return IsGroupId(id) ? id - 1 : id / 100 - 1; }
    // The item's place in its group.
    static constexpr int32_t ChildOfId(int32_t id) { return id % 100; }

    // Whether keyword can be kept: not empty and at most kMaxKeywordLength long.
    static bool FitsKeyword(std::string_view keyword);

    // --- Groups and items ---
    int32_t GroupCount() const { return static_cast<int32_t>(mGroups.size()); }
    const std::vector<PPDTreeGroup>& Groups() const { return mGroups; }

    // Appends a group without items: false, and nothing added, when kMaxGroups
    // are held.
    bool AppendGroup(platform::StringRef displayName, std::string_view keyword);
    // Appends an item to the group at slot: false, and nothing added, for a slot
    // that holds no group, a full group or a keyword that does not fit.
    bool AppendItem(int32_t slot, platform::StringRef displayName, std::string_view keyword);
    // Drops every group without items; the others keep their order (and so
    // their slots change: assign ids afterwards).
    void RemoveEmptyGroups();

    // The group or item an id names, or null when it names none.
    const PPDTreeGroup* GroupOfId(int32_t id) const;
    const PPDTreeItem* ItemOfId(int32_t id) const;
    // The name a list row of the id shows; null for an id that names nothing.
    platform::StringRef DisplayNameOfId(int32_t id) const;
    // The keyword of the item the id names; empty for a group or no item.
    std::string KeywordOfId(int32_t id) const;
    // The id of the first item (in group order) whose keyword is keyword, or 0.
    int32_t IdOfKeyword(std::string_view keyword) const;
    // The ids of the group's items, in order; none for an id that is no group.
    std::vector<int32_t> ChildIds(int32_t groupId) const;

    // --- Shortcuts ---
    int32_t ShortcutCount() const { return static_cast<int32_t>(mShortcuts.size()); }
    const std::vector<PPDTreeShortcut>& Shortcuts() const { return mShortcuts; }
    std::vector<PPDTreeShortcut>& Shortcuts() { return mShortcuts; }

    // Appends a shortcut: false, and nothing added, when kMaxShortcuts are held
    // or the keyword does not fit.
    bool AppendShortcut(std::string_view keyword, platform::StringRef displayName = nullptr,
                        int32_t treeItemId = 0);
    // Deletes every shortcut.
    void ClearShortcuts() { mShortcuts.clear(); }

    // Gives every shortcut the id of the first item showing its keyword, 0 when
    // no item does.
    void AssignTreeItemIds();

    // Deletes every group and shortcut.
    void Clear();

private:
    std::vector<PPDTreeGroup> mGroups;
    std::vector<PPDTreeShortcut> mShortcuts;
};

// The process-wide tree the panel's rows and the customize dialog share.
extern PPDTree Tree;

// The first shortcut of Tree whose keyword is keyword, or null (also for null).
PPDTreeShortcut* GetShortcutFromKeyword(const char* keyword);
