// The shortcut tree and the customize dialog: the tree list of groups and their
// controls, the shortcut list, and what OK makes of it.

#include "ui/UI_Panel.h"

#include "PPDX/KZOPPD.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"
#include "ui/ControlUtils.h"
#include "ui/PPDTree.h"
#include "ui/PopulatePPDTree.h"
#include "ui/UI_KZOAlert.h"

#include "platform/toolkit/ToolkitStatus.h"

#include <algorithm>

namespace {

// The name of the tree's group of shortcuts that no other group shows.
constexpr const char* kOtherGroupKey = "CustomizeOtherGroup";
constexpr const char* kOtherGroupFallback = "Other Shortcuts";

// The texts of the customize window, by control and key: the default strings
// table, but OK and Cancel from the dialogs' table.
struct WindowText {
    platform::ControlId id;
    const char* key;
    // Null here makes setText look the key up in the default strings table.
    const char* table;
};
constexpr WindowText kCustomizeTexts[] = {
    {platform::ControlId{platform::fourCharCode("ctxt"), 1}, "CustomizeAvailable", nullptr},
    {platform::ControlId{platform::fourCharCode("ctxt"), 2}, "CustomizeChosen", nullptr},
    {UI_Panel::kAddButtonId, "CustomizeAdd", nullptr},
    {UI_Panel::kRemoveButtonId, "CustomizeRemove", nullptr},
    {UI_Panel::kMoveUpButtonId, "CustomizeMoveUp", nullptr},
    {UI_Panel::kMoveDownButtonId, "CustomizeMoveDown", nullptr},
    {platform::ControlId{platform::fourCharCode("ok  "), 0}, "OK", kDialogsTable},
    {platform::ControlId{platform::fourCharCode("canc"), 0}, "Cancel", kDialogsTable},
};

// Leaves the control's present title alone when the window has no such control or the string can't
// be found, so a missing translation never blanks a button.
void setText(platform::Window& window, const WindowText& text) {
    const platform::ControlRef control = window.findControl(text.id);
    if (!control)
        return;
    const platform::StringRef string =
        text.table != nullptr ? PDEBundle::CopyLocalizedCFStringFromFile(text.key, text.table)
                              : PDEBundle::CopyLocalizedCFString(text.key);
    if (string)
        SetControlTitle(control.get(), string.get());
}

// Null comes back for a missing window, a missing control and a control that is not a list alike,
// so callers need just one test before they use the result.
platform::ListView* listOf(const platform::WindowRef& window, platform::ControlId id) {
    if (!window)
        return nullptr;
    const platform::ControlRef control = window->findControl(id);
    return control ? control->listView() : nullptr;
}

void setEnabled(platform::Window& window, platform::ControlId id, bool enabled) {
    if (const platform::ControlRef control = window.findControl(id))
        control->setEnabled(enabled);
}

} // namespace

// Without a PPD or job data there is nothing to build from, so the tree is emptied and shows no
// groups of an earlier printer.
void UI_Panel::PopulatePPDTreeStructure() {
    if (mPPD == nullptr || mJobData == nullptr) {
        Tree.Clear();
        return;
    }
    // The group needs a name even when the strings table lacks the key, hence the built-in English
    // text.
    platform::StringRef otherGroup = PDEBundle::CopyLocalizedCFString(kOtherGroupKey);
    if (!otherGroup)
        otherGroup = platform::String::fromUtf8(kOtherGroupFallback);
    PopulatePPDTree(Tree, *mPPD, *mJobData, otherGroup);
}

// At most one customize window exists at a time: while mCustomizeWindow is set, a further call
// just brings that window forward and keeps the edits in its lists.
void UI_Panel::OpenCustomizeDialog() {
    if (mCustomizeWindow) {
        mCustomizeWindow->select();
        return;
    }
    if (mNib == nullptr || mPPD == nullptr)
        return;
    platform::WindowRef window;
    mLastStatus = mNib->makeWindow(kCustomizeWindowName, window);
    if (!window || mLastStatus != platform::kToolkitOk)
        return;
    // Set only once the window is known to exist, so a failed attempt leaves the member empty and
    // the next call tries again. ShortcutList and TreeList reach their lists through it.
    mCustomizeWindow = window;
    for (const WindowText& text : kCustomizeTexts)
        setText(*window, text);
    if (const platform::StringRef title = PDEBundle::CopyLocalizedCFString("CustomizeTitle"))
        window->setTitle(*title);
    mLastStatus = window->installEventHandler(&EventHandler, HandledEvents(), this);
    MyInitializeDataBrowserControl(*window);

    // Over the print dialog, centred on it.
    if (mOwnerWindow) {
        const platform::Rect owner = mOwnerWindow->contentBounds();
        const platform::Rect own = window->contentBounds();
        // Half the spare width goes to the left, but only a third of the spare height goes above.
        // With an owner of 600 by 500 and a window of 400 by 200, the offsets are 100 and 100. A
        // window larger than its owner gives a negative difference, which max turns into 0, so it
        // starts at the owner's top left corner.
        window->moveTo(owner.left + std::max(0, (owner.width() - own.width()) / 2),
                       owner.top + std::max(0, (owner.height() - own.height()) / 3));
    }
    window->show();
}

void UI_Panel::MyInitializeDataBrowserControl(platform::Window& window) {
    const platform::ListViewCallbacks callbacks{
        &MyDataBrowserItemDataCallback, {}, &MyItemNotification};
    if (const platform::ControlRef tree = window.findControl(kTreeListId);
        tree && tree->listView()) {
        // MyItemNotification compares this reference with sEventPanel and ignores lists that carry
        // another one, so it is set before the callbacks are installed and rows are added.
        tree->setReference(this);
        platform::ListView& list = *tree->listView();
        list.setCallbacks(callbacks);
        list.setDisclosureColumn(kTreeColumn);
        // Only a count is passed, with no ids, so the list numbers the group rows itself. The
        // tree's group ids have to agree with that numbering, as the callbacks hand the row ids
        // straight to Tree. Children are added later, when a group is opened.
        if (Tree.GroupCount() > 0)
            list.addItems(0, {}, static_cast<std::size_t>(Tree.GroupCount()));
    }
    if (const platform::ControlRef shortcuts = window.findControl(kShortcutListId);
        shortcuts && shortcuts->listView()) {
        shortcuts->setReference(this);
        platform::ListView& list = *shortcuts->listView();
        list.setCallbacks(callbacks);
        // Rows carry the id the shortcut has in the tree. An id of 0 stands for the root of the
        // list in these calls and can't name a row.
        for (const PPDTreeShortcut& shortcut : Tree.Shortcuts())
            if (shortcut.mTreeItemId != 0)
                list.addItems(0, {static_cast<platform::ItemId>(shortcut.mTreeItemId)});
    }
    // Nothing is selected yet.
    setEnabled(window, kAddButtonId, false);
    setEnabled(window, kRemoveButtonId, false);
}

// Serves both lists, since a shortcut has the same id in each and Tree can name it from that id
// alone. Rows can't be edited, so requests to store a value are refused.
int UI_Panel::MyDataBrowserItemDataCallback(platform::Control&, platform::ItemId id,
                                            platform::PropertyId property, platform::ItemData& data,
                                            bool setValue) {
    if (setValue)
        return kListValueNotSettable;
    const auto treeId = static_cast<int32_t>(id);
    if (property == kTreeColumn || property == kShortcutColumn) {
        if (const platform::StringRef name = Tree.DisplayNameOfId(treeId))
            data.setText(name);
    } else if (property == platform::kItemIsContainerProperty) {
        // Marks groups as containers, which lets the user open them and so leads to the
        // ContainerOpened message.
        data.setBooleanValue(PPDTree::IsGroupId(treeId));
    }
    return 0;
}

void UI_Panel::MyItemNotification(platform::Control& list, platform::ItemId id,
                                  platform::ListNotification message) {
    // Only the lists of the panel that receives the events.
    if (sEventPanel == nullptr || list.reference() != sEventPanel)
        return;
    const platform::WindowRef window = list.owner();
    if (!window)
        return;
    const bool isTree = list.id() == kTreeListId;
    switch (message) {
    case platform::ListNotification::ItemSelected: {
        // Add works on the tree's selection and Remove on the shortcut list's, so only the button
        // that fits the list just clicked is enabled.
        setEnabled(*window, kAddButtonId, isTree);
        setEnabled(*window, kRemoveButtonId, !isTree);
        // Clearing the other list keeps the selection in one list at a time, in step with the two
        // buttons.
        if (platform::ListView* other = listOf(window, isTree ? kShortcutListId : kTreeListId))
            other->setSelectedItems({0}, platform::SelectionChange::Assign);
        break;
    }
    // Fills a group when it is opened, under the group's own row as container.
    case platform::ListNotification::ContainerOpened: {
        if (!isTree || list.listView() == nullptr)
            break;
        std::vector<platform::ItemId> children;
        for (int32_t child : Tree.ChildIds(static_cast<int32_t>(id)))
            children.push_back(static_cast<platform::ItemId>(child));
        if (!children.empty())
            list.listView()->addItems(id, children);
        break;
    }
    default:
        break;
    }
}

platform::ListView* UI_Panel::ShortcutList() const {
    return listOf(mCustomizeWindow, kShortcutListId);
}

platform::ListView* UI_Panel::TreeList() const {
    return listOf(mCustomizeWindow, kTreeListId);
}

// Gives the shortcuts from top to bottom, or nothing when no window is open. Rows added as A, B, C
// are reported as C, B, A and turned round here; MoveShortcut and CustomizeDialogOnOK both depend
// on this order.
std::vector<platform::ItemId> UI_Panel::ShortcutItems() const {
    std::vector<platform::ItemId> items;
    if (platform::ListView* list = ShortcutList()) {
        items = list->items();
        // The list reports the last added first.
        std::reverse(items.begin(), items.end());
    }
    return items;
}

void UI_Panel::AddShortCut() {
    platform::ListView* tree = TreeList();
    // A list that is found also proves that mCustomizeWindow is set, which the calls below
    // dereference.
    if (tree == nullptr || ShortcutList() == nullptr)
        return;
    // The selection as it stands, in display order: taking items out of a list
    // may move its selection to other rows.
    const std::vector<platform::ItemId> selected = tree->selectedItems();
    tree->setSelectedItems({0}, platform::SelectionChange::Assign);
    for (platform::ItemId item : selected) {
        const auto id = static_cast<int32_t>(item);
        if (PPDTree::IsGroupId(id)) {
            // A selected group stands for all its shortcuts. They are taken from Tree and not from
            // the list, so a group that was never opened works too.
            for (int32_t child : Tree.ChildIds(id))
                UpdateDataBrowserControl(*mCustomizeWindow, child, false);
        } else {
            UpdateDataBrowserControl(*mCustomizeWindow, id, false);
        }
    }
}

void UI_Panel::RemoveShortCut() {
    platform::ListView* list = ShortcutList();
    if (list == nullptr)
        return;
    const std::vector<platform::ItemId> selected = list->selectedItems();
    for (platform::ItemId item : selected)
        UpdateDataBrowserControl(*mCustomizeWindow, static_cast<int32_t>(item), true);
    // What the list selected in their place is not meant for removal too.
    list->setSelectedItems({0}, platform::SelectionChange::Assign);
}

// Adds or removes one shortcut row by its tree id. Removal skips the limit; in a full list a new
// id is dropped without a message, while one already present still goes through and is redrawn.
void UI_Panel::UpdateDataBrowserControl(platform::Window& window, int32_t id, bool remove) {
    platform::ListView* list = nullptr;
    if (const platform::ControlRef control = window.findControl(kShortcutListId))
        list = control->listView();
    if (list == nullptr || id <= 0)
        return;
    const auto item = static_cast<platform::ItemId>(id);
    if (remove) {
        list->removeItems(0, {item});
        return;
    }
    // The panel's rows hold at most this many shortcuts.
    if (!list->containsItem(item) &&
        list->itemCount() >= static_cast<std::size_t>(PPDTree::kMaxShortcuts))
        return;
    list->addItems(0, {item});
    list->updateItems({item});
}

void UI_Panel::MoveShortcut(int delta) {
    platform::ListView* list = ShortcutList();
    if (list == nullptr)
        return;
    // Only the anchor row moves, even if several are selected. An anchor of 0 means there is no
    // selection.
    const platform::ItemId anchor = list->selectionAnchor();
    std::vector<platform::ItemId> items = ShortcutItems();
    const auto at = std::find(items.begin(), items.end(), anchor);
    if (anchor == 0 || at == items.end())
        return;
    // With rows A, B, C and C as anchor, position is 2: a delta of -1 gives target 1 and the order
    // A, C, B, while a delta of 1 gives 3, which is past the end, and nothing changes.
    const auto position = at - items.begin();
    const auto target = position + delta;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(items.size()))
        return;
    std::swap(items[position], items[target]);
    // An empty id list removes all rows. They are then added again in the new order, because the
    // list keeps the order of adding.
    list->removeItems(0, {});
    list->addItems(0, items);
    // Rebuilding the rows loses the selection; restoring it lets repeated clicks carry the same
    // shortcut further.
    list->setSelectedItems({anchor}, platform::SelectionChange::Assign);
}

void UI_Panel::MoveShortcutUp() {
    MoveShortcut(-1);
}

void UI_Panel::MoveShortcutDown() {
    MoveShortcut(1);
}

void UI_Panel::CustomizeDialogOnOK() {
    // The rows are read before the tree's shortcuts are cleared, and their order becomes the order
    // of the new shortcuts.
    const std::vector<platform::ItemId> items = ShortcutItems();
    Tree.ClearShortcuts();
    for (platform::ItemId item : items) {
        const auto id = static_cast<int32_t>(item);
        const std::string keyword = Tree.KeywordOfId(id);
        // An id for which the tree has no keyword can't be stored as a shortcut and is passed
        // over.
        if (!keyword.empty())
            Tree.AppendShortcut(keyword, nullptr, id);
    }
    // An offset kept from the former list might lie beyond the end of a shorter one.
    mControlOffset = 0;
    // Without job data the new list stays in Tree alone and no alert appears; the alert is for a
    // save that was tried and failed.
    if (mJobData == nullptr || mJobData->SetPPDShortcuts(Tree))
        return;
    // The rows show the new list all the same, for this dialog.
    UI_KZOAlert::TellUser(PDEBundle::CopyLocalizedCFString("ShortcutsNotSaved"),
                          PDEBundle::CopyLocalizedCFString("ShortcutsNotSavedDetail"),
                          kAlertStandardTitlesCancelHidden | kAlertSmallInformative,
                          mCustomizeWindow);
}
