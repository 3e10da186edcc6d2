/*
 * Rebuilds the tree in passes that depend on each other: shortcuts first, then groups and controls
 * gathered in a local list, then the groups with items copied into the tree, and last the
 * shortcuts matched to items by keyword. A control finds its group through the keyword of its
 * parent, not by pointer. The extra group for unmatched shortcuts goes at the end, so it shifts no
 * slot and the ids already assigned stay right.
 */
#include "ui/PopulatePPDTree.h"

#include "PPDX/InstallableGroup.h"
#include "PPDX/KZOPPD.h"
#include "pde/PDEData.h"
#include "ui/ControlDisplayName.h"
#include "ui/PPDTree.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::string_view kScrollPaneGroup = "KZScrollPane";

// A null keyword becomes an empty view, since building a string_view from a null pointer is
// undefined. The view borrows the element's characters.
std::string_view keywordOf(const PPDXElement& element) {
    return element.Keyword() != nullptr ? element.Keyword() : std::string_view();
}

bool isTreeKind(const PPDXControl& control) {
    return control.Type() == kControlBoolean || control.Type() == kControlPopup;
}

} // namespace

void PopulatePPDTree(PPDTree& tree, KZOPPD& model, PDEData& jobData,
                     const platform::StringRef& otherGroupName) {
    tree.Clear();

    if (const PPDXShortcuts* shortcuts = model.GetShortcuts())
        for (const PPDXPopupControl* popup : shortcuts->Popups())
            if (PDEData::IsValidBasicPanelControl(popup))
                tree.AppendShortcut(keywordOf(*popup), CopyControlDisplayName(*popup));
    jobData.GetPPDShortcuts(tree);

    // Every group is offered, the first one too. The groups are gathered before
    // the tree's limits apply, so that groups without a control the panel may
    // show (scroll panes, expert colour) take no place in the tree.
    std::vector<PPDTreeGroup> gathered;
    // The keys borrow the model's keyword characters, not those of gathered, whose strings move
    // when the vector grows.
    std::unordered_map<std::string_view, std::size_t> slots; // the first group of a name
    if (const PPDXGroups* groups = model.GetGroups())
        for (const PPDXGroup* group : groups->Shown()) {
            const std::string_view name = keywordOf(*group);
            if (name == kInstallableGroupName || name == kScrollPaneGroup)
                continue;
            // The size is read before the push, so it is the new group's index. emplace keeps an
            // existing key: a second group of the same name receives no controls and is dropped
            // below as empty.
            slots.emplace(name, gathered.size());
            gathered.push_back({CopyControlDisplayName(*group), std::string(name), {}});
        }
    if (const PPDXControls* controls = model.GetControls())
        for (const PPDXControl* control : controls->Shown()) {
            const PPDXElement* parent = control->GetParent();
            if (parent == nullptr || !isTreeKind(*control) ||
                !PDEData::IsValidBasicPanelControl(control))
                continue;
            const auto slot = slots.find(keywordOf(*parent));
            if (slot != slots.end())
                gathered[slot->second].mItems.push_back(
                    {CopyControlDisplayName(*control), std::string(keywordOf(*control))});
        }
    for (PPDTreeGroup& group : gathered) {
        // The empty test comes first so that such a group never takes a slot. When AppendGroup
        // refuses, the items must be skipped too, or GroupCount() - 1 would put them in the
        // previous group.
        if (group.mItems.empty() || !tree.AppendGroup(group.mDisplayName, group.mKeyword))
            continue;
        for (PPDTreeItem& item : group.mItems)
            tree.AppendItem(tree.GroupCount() - 1, std::move(item.mDisplayName), item.mKeyword);
    }

    // Ids only once the groups keep their slots.
    tree.AssignTreeItemIds();

    bool othersMade = false;
    for (PPDTreeShortcut& shortcut : tree.Shortcuts()) {
        if (shortcut.mTreeItemId != 0)
            continue;
        if (!othersMade) {
            // Made at the first unmatched shortcut, so no empty group appears when all are
            // matched. With 99 groups already held it is refused, and the remaining shortcuts keep
            // id 0.
            othersMade = tree.AppendGroup(otherGroupName, "");
            if (!othersMade)
                break;
        }
        const int32_t slot = tree.GroupCount() - 1;
        platform::StringRef name = shortcut.mDisplayName;
        if (!name) {
            const PPDXControl* control =
                model.GetControls() != nullptr
                    ? model.GetControls()->Lookup(shortcut.mKeyword.c_str())
                    : nullptr;
            name = control != nullptr ? CopyControlDisplayName(*control)
                                      : platform::String::fromUtf8(shortcut.mKeyword);
        }
        // A second shortcut of the same control shares its item.
        if (const int32_t id = tree.IdOfKeyword(shortcut.mKeyword); id != 0) {
            // AssignTreeItemIds found no item for this keyword, so a hit now is an item added
            // earlier in this loop.
            shortcut.mTreeItemId = id;
            continue;
        }
        // The new item is the group's last: the third one in slot 4 gets 100 * 5 + 2 = 502.
        if (tree.AppendItem(slot, name, shortcut.mKeyword))
            shortcut.mTreeItemId = PPDTree::ItemId(slot, tree.Groups()[slot].ChildCount() - 1);
    }
}
