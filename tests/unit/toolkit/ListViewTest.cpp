/*
 * Checks a two-column list view on its own, with the test fixture acting as the data source. The
 * list stores ids and asks the fixture's callbacks for texts, for whether an item is a container,
 * and for the order of two items. It reports selection and container changes through a third
 * callback, which also adds the children of a group as it opens. The callbacks log what they are
 * asked and told, so the tests compare these logs with the list's own answers. Tests clear a log
 * before the step they look at, because adding and selecting items write to it too.
 */
#include "ToolkitTestSupport.h"

#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

const PropertyId kName = fourCharCode("SHOR");
const PropertyId kAddress = fourCharCode("ipAd");

// A list like the customize dialog's tree: groups 1 and 2 are containers whose
// children (100 x group + n) the notification callback adds when they open.
class ListViews : public ToolkitTest {
protected:
    // The callbacks go in last but before any item is added, because adding an item already asks
    // the data callback about it.
    void SetUp() override {
        ToolkitTest::SetUp();
        ASSERT_EQ(Window::create(WindowClass::Document, makeRect(60, 60, 320, 240), mWindow),
                  kToolkitOk);
        ASSERT_EQ(
            Control::create(*mWindow, ControlKind::ListView, makeRect(10, 10, 300, 220), mControl),
            kToolkitOk);
        mControl->setId(makeControlId("SLST", 2000));
        mList = mControl->listView();
        ASSERT_NE(mList, nullptr);
        ASSERT_EQ(
            mList->addColumn(kName, *String::fromUtf8("Shortcut"), ColumnKind::Text, 150, true),
            kToolkitOk);
        ASSERT_EQ(
            mList->addColumn(kAddress, *String::fromUtf8("Address"), ColumnKind::Text, 120, true),
            kToolkitOk);
        ListViewCallbacks callbacks;
        callbacks.itemData = [this](Control& list, ItemId item, PropertyId property, ItemData& data,
                                    bool set) {
            EXPECT_EQ(&list, mControl.get());
            // Every request is logged, reads and set requests alike, before it is answered.
            asked.push_back({item, property});
            if (set) {
                return -4979;
            }
            if (property == kItemIsContainerProperty) {
                // Ids up to 99 are containers. Groups 1 and 2 can be opened, while their children
                // 100, 101, 200 and 201 cannot, so the tree is two levels deep.
                data.setBooleanValue(item <= 99);
            } else if (property == kName) {
                // An item without an entry in names still gets a text, such as "item 5" for id 5.
                data.setText(names.count(item) ? names[item] : "item " + std::to_string(item));
            } else if (property == kAddress) {
                data.setText(addresses.count(item) ? addresses[item] : "");
            }
            return 0;
        };
        callbacks.compare = [this](Control&, ItemId a, ItemId b, PropertyId property) {
            ++compares;
            // Names compare by character code, with capitals before small letters. For other
            // columns the id decides.
            return property == kName ? names[a] < names[b] : a < b;
        };
        callbacks.notification = [this](Control& list, ItemId item, ListNotification message) {
            notes.push_back({item, message});
            // The children are added while openContainer is still running, so they are there when
            // it returns. Opening group 2 adds 200 and 201.
            if (message == ListNotification::ContainerOpened) {
                list.listView()->addItems(item, {item * 100, item * 100 + 1});
            }
        };
        mList->setCallbacks(callbacks);
    }

    std::vector<std::pair<ItemId, PropertyId>> asked;
    std::vector<std::pair<ItemId, ListNotification>> notes;
    std::map<ItemId, std::string> names;
    std::map<ItemId, std::string> addresses;
    // Counts the calls of the compare callback, which shows whether any sorting took place.
    int compares = 0;
    WindowRef mWindow;
    ControlRef mControl;
    // Obtained from mControl in SetUp and not owned here.
    ListView* mList = nullptr;
};

TEST_F(ListViews, AddingAsksWhetherAnItemIsAContainer) {
    ASSERT_EQ(mList->addItems(0, {}, 2), kToolkitOk); // no ids: 1..2
    EXPECT_EQ(asked, (std::vector<std::pair<ItemId, PropertyId>>{{1, kItemIsContainerProperty},
                                                                 {2, kItemIsContainerProperty}}));
    // items() and displayOrder() run in opposite directions: the first starts with the newest
    // item, the second keeps the order of adding while nothing is sorted.
    EXPECT_EQ(mList->items(), (std::vector<ItemId>{2, 1})); // the last added first
    EXPECT_EQ(mList->itemCount(), 2u);
    EXPECT_EQ(mList->displayOrder(), (std::vector<ItemId>{1, 2}));
}

TEST_F(ListViews, OpeningAContainerNotifiesAndItsChildrenAreAddedUnderIt) {
    mList->addItems(0, {1, 2});
    EXPECT_EQ(mList->openContainer(1), kToolkitOk);
    EXPECT_EQ(notes, (std::vector<std::pair<ItemId, ListNotification>>{
                         {1, ListNotification::ContainerOpened}}));
    EXPECT_TRUE(mList->isContainerOpen(1));
    EXPECT_EQ(mList->items(1), (std::vector<ItemId>{101, 100}));
    // The recursive count takes in both levels: two groups and the two children of the open one.
    EXPECT_EQ(mList->itemCount(0, true), 4u);
    EXPECT_EQ(mList->displayOrder(), (std::vector<ItemId>{1, 100, 101, 2}));
    EXPECT_EQ(mList->addItems(100, {5}), kListItemNotFound); // 100 is no container
}

TEST_F(ListViews, ClosingAContainerRemovesItsChildrenAndOpeningAgainNotifiesAgain) {
    mList->addItems(0, {1});
    mList->openContainer(1);
    // A child is selected so that closing its group has a selection to undo.
    mList->setSelectedItems({100}, SelectionChange::Assign);
    notes.clear();
    EXPECT_EQ(mList->closeContainer(1), kToolkitOk);
    EXPECT_EQ(mList->itemCount(1), 0u);
    EXPECT_TRUE(mList->selectedItems().empty());
    // The deselection is reported before the closing. Item 101 is removed as well but was not
    // selected, so nothing is reported for it.
    EXPECT_EQ(notes, (std::vector<std::pair<ItemId, ListNotification>>{
                         {100, ListNotification::ItemDeselected},
                         {1, ListNotification::ContainerClosed}}));
    notes.clear();
    mList->openContainer(1);
    EXPECT_EQ(notes, (std::vector<std::pair<ItemId, ListNotification>>{
                         {1, ListNotification::ContainerOpened}}));
    // The children went away on closing, so the second opening gives two again. Had they stayed,
    // adding the same ids would have been ignored.
    EXPECT_EQ(mList->itemCount(1), 2u);
}

TEST_F(ListViews, IdsAreUniqueAndZeroIsNoItem) {
    EXPECT_EQ(mList->addItems(0, {1, 2}), kToolkitOk);
    EXPECT_EQ(mList->addItems(0, {2}), kToolkitOk); // ignored
    EXPECT_EQ(mList->itemCount(), 2u);
    // The whole list of ids is checked before anything is added: 3 stands ahead of the bad 0 and
    // is still left out.
    EXPECT_EQ(mList->addItems(0, {3, 0}), kToolkitBadParameter);
    EXPECT_FALSE(mList->containsItem(3)); // nothing of a refused add
    EXPECT_EQ(mList->removeItems(0, {7}), kListItemNotFound);
    EXPECT_EQ(mList->removeItems(0, {1}), kToolkitOk);
    EXPECT_EQ(mList->items(), (std::vector<ItemId>{2}));
    // An empty list of ids means all items under the parent, not none.
    EXPECT_EQ(mList->removeItems(0, {}), kToolkitOk); // everything under the top level
    EXPECT_EQ(mList->itemCount(), 0u);
}

TEST_F(ListViews, SelectionIsAssignedAddedAndRemovedWithTheAnchorFirstInDisplayOrder) {
    // Flat items (ids above 99 are no containers).
    mList->addItems(0, {300, 200, 100});
    EXPECT_EQ(mList->selectionAnchor(), 0u);
    // The ids are passed as 100, 200 but come back as 200, 100, because the selection is reported
    // in display order whatever order it was set in.
    mList->setSelectedItems({100, 200}, SelectionChange::Assign);
    EXPECT_EQ(mList->selectedItems(), (std::vector<ItemId>{200, 100}));
    EXPECT_EQ(mList->selectionAnchor(), 200u); // first in display order
    mList->setSelectedItems({200}, SelectionChange::Remove);
    // With 200 gone from the selection, the anchor moves to the first item still selected.
    EXPECT_EQ(mList->selectionAnchor(), 100u);
    mList->setSelectedItems({300}, SelectionChange::Add);
    EXPECT_EQ(mList->selectedItems(), (std::vector<ItemId>{300, 100}));
    mList->setSelectedItems({0}, SelectionChange::Assign); // {0} clears
    EXPECT_TRUE(mList->selectedItems().empty());
    EXPECT_EQ(mList->selectionAnchor(), 0u);
}

TEST_F(ListViews, SelectionChangesNotifyDeselectedThenSelected) {
    mList->addItems(0, {100, 200, 300});
    mList->setSelectedItems({100}, SelectionChange::Assign);
    notes.clear();
    // Assign replaces the selection: the item that drops out is reported first, then each new one.
    mList->setSelectedItems({200, 300}, SelectionChange::Assign);
    EXPECT_EQ(notes, (std::vector<std::pair<ItemId, ListNotification>>{
                         {100, ListNotification::ItemDeselected},
                         {200, ListNotification::ItemSelected},
                         {300, ListNotification::ItemSelected}}));
    notes.clear();
    mList->setSelectedItems({200, 300}, SelectionChange::Assign); // no change: no notification
    EXPECT_TRUE(notes.empty());
}

TEST_F(ListViews, TheDataCallbackIsAskedForTheCellsThatAreDrawn) {
    mList->addItems(0, {100, 200});
    // The name is set after the item was added and is still in time, since the list asks for texts
    // when it draws.
    names[100] = "Duplex";
    // Removes the container questions asked while adding, so only requests made by the drawing
    // remain.
    asked.clear();
    SnapshotImage image;
    ASSERT_EQ(renderWindow(*mWindow, image), kToolkitOk);
    // Writes the picture to a folder when the environment variable names one; the checks do not
    // depend on it.
    if (const char* folder = std::getenv("KZO_SNAPSHOT_DIR")) {
        writePng(image, std::string(folder) + "/list-view.png");
    }
    auto askedFor = [&](ItemId item, PropertyId property) {
        return std::find(asked.begin(), asked.end(), std::make_pair(item, property)) != asked.end();
    };
    EXPECT_TRUE(askedFor(100, kName));
    EXPECT_TRUE(askedFor(200, kAddress));
    // After the log is emptied, the item named in updateItems must be asked for again at the next
    // drawing.
    asked.clear();
    mList->updateItems({100});
    ASSERT_EQ(renderWindow(*mWindow, image), kToolkitOk);
    EXPECT_TRUE(askedFor(100, kName));
}

TEST_F(ListViews, SortingFollowsTheCompareCallbackOnlyWhenAHeaderIsClicked) {
    mList->addItems(0, {101, 102, 103});
    names = {{101, "Charlie"}, {102, "alpha"}, {103, "Bravo"}};
    // Adding three items compares nothing: they stay in the order of adding until a sort is
    // requested.
    EXPECT_EQ(compares, 0);
    mWindow->show();
    EXPECT_EQ(clickListColumnHeader(*mWindow, makeControlId("SLST", 2000), kName), kToolkitOk);
    EXPECT_GT(compares, 0);
    EXPECT_EQ(mList->displayOrder(),
              (std::vector<ItemId>{103, 101, 102})); // "Bravo" < "Charlie" < "alpha"
    EXPECT_EQ(mList->items(), (std::vector<ItemId>{103, 102, 101})); // reported as added
    // For this column the callback compares ids, and false asks for the descending order: 103,
    // 102, 101.
    EXPECT_EQ(mList->sortBy(kAddress, false), kToolkitOk);
    EXPECT_EQ(mList->displayOrder(), (std::vector<ItemId>{103, 102, 101}));
}

TEST_F(ListViews, InputSelectsARowAndOpensAContainer) {
    mList->addItems(0, {1, 2});
    mWindow->show();
    const ControlId id = makeControlId("SLST", 2000);
    // Opening group 2 makes the notification callback add 200 and 201, so the row selected next
    // exists only after this call.
    EXPECT_EQ(openListContainer(*mWindow, id, 2), kToolkitOk);
    EXPECT_EQ(selectListRow(*mWindow, id, 201), kToolkitOk);
    EXPECT_EQ(mList->selectedItems(), (std::vector<ItemId>{201}));
    EXPECT_EQ(selectListRow(*mWindow, id, 1), kToolkitOk);
    EXPECT_EQ(mList->selectedItems(), (std::vector<ItemId>{1})); // one row, as a click selects
    EXPECT_EQ(notes.back(),
              (std::pair<ItemId, ListNotification>{1, ListNotification::ItemSelected}));
    EXPECT_EQ(selectListRow(*mWindow, id, 77), kListItemNotFound);
    EXPECT_EQ(closeListContainer(*mWindow, id, 2), kToolkitOk);
    EXPECT_FALSE(mList->containsItem(201));
}

} // namespace
