#pragma once

// A list view (data browser): rows for numbered items, in columns named by a
// four-character property id. It holds only the ids; what a cell shows comes from
// the item-data callback, asked for every cell GTK draws. A GtkTreeView shows it.
//
// Items:
//  * Ids are unique in the list; 0 is "no item". Adding an id that is there already
//    does nothing; adding 0 is refused.
//  * When an item is added the data callback is asked for kItemIsContainerProperty;
//    a container shows a disclosure triangle in the disclosure column. Opening it
//    sends kContainerOpened, in which the callback adds its children (addItems
//    with the container's id); closing it removes its children (they leave the
//    selection) and sends kContainerClosed. Opening again sends kContainerOpened
//    again.
//  * items() and itemCount() report the items directly under a container (0: the
//    top level), or all below it with recurse, the last added first, whatever the
//    sort.
//  * Selection: several items may be selected. Every change, by the user or by
//    code, sends kItemDeselected for each item that left the selection and then
//    kItemSelected for each that joined it, in display order. Assigning {0} (or {})
//    clears it. The anchor is the first selected item in display order, 0 for none.
//  * Sorting happens when the user clicks a sortable column's header, through the
//    sort-compare callback; nothing is sorted before that.
//
// Callbacks are copied into the list; setting them again replaces them.

#include "platform/foundation/String.h"
#include "platform/toolkit/FourCharCode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Control;
struct ListViewState;

using ItemId = std::uint32_t;
using PropertyId = FourCharCode;

// The property the list asks to learn whether an item is a container.
constexpr PropertyId kItemIsContainerProperty = 4;

// What the data callback answers for one cell: a text or a check box state.
class ItemData {
public:
    void setText(const StringRef& text) { mText = text; }
    void setText(std::string_view utf8);
    void setBooleanValue(bool on) {
        mBoolean = on;
        mHasBoolean = true;
    }

    // For a set request (a check box cell the user toggled): the new state.
    bool booleanValue() const { return mBoolean; }
    StringRef text() const { return mText; }
    bool hasBoolean() const { return mHasBoolean; }

private:
    StringRef mText;
    bool mBoolean = false;
    bool mHasBoolean = false;
};

enum class ListNotification {
    ItemSelected = 5,
    ItemDeselected = 6,
    ContainerOpened = 8,
    ContainerClosed = 10,
};

enum class SelectionChange { Assign, Add, Remove, Toggle };

enum class ColumnKind { Text, CheckBox };

struct ListViewCallbacks {
    // Fills data for (item, property); setValue is true for a set request. Answers
    // 0 or an error (ignored for drawing).
    std::function<int(Control& list, ItemId item, PropertyId property, ItemData& data,
                      bool setValue)>
        itemData;
    // Whether a sorts before b by property.
    std::function<bool(Control& list, ItemId a, ItemId b, PropertyId property)> compare;
    std::function<void(Control& list, ItemId item, ListNotification message)> notification;
};

class ListView {
public:
    void setCallbacks(ListViewCallbacks callbacks);
    const ListViewCallbacks& callbacks() const;

    // Adds a column at the end (columns may also come from the interface file).
    // 0, or kToolkitBadParameter for a property id the list has already.
    int addColumn(PropertyId property, const String& title, ColumnKind kind, int width,
                  bool sortable);
    std::vector<PropertyId> columns() const;
    // The column showing containers' disclosure triangles (the first by default):
    // 0, or kToolkitBadParameter for an unknown property.
    int setDisclosureColumn(PropertyId property);
    PropertyId disclosureColumn() const;

    // Adds ids under container (0: the top level). With an empty list of ids, adds
    // 1..count. Answers 0, or kListItemNotFound when container is not an open
    // container of the list, kToolkitBadParameter for the id 0.
    int addItems(ItemId container, const std::vector<ItemId>& ids, std::size_t count = 0);
    // Removes ids (with their children) from under container; an empty list removes
    // every item under it. Answers 0, or kListItemNotFound when an id is not there.
    int removeItems(ItemId container, const std::vector<ItemId>& ids);
    // Has the rows of ids asked for their cells again (all rows for an empty list).
    void updateItems(const std::vector<ItemId>& ids);

    std::size_t itemCount(ItemId container = 0, bool recurse = false) const;
    std::vector<ItemId> items(ItemId container = 0, bool recurse = false) const;
    bool containsItem(ItemId id) const;
    // The ids in display order (after sorting), top to bottom, open containers'
    // children included.
    std::vector<ItemId> displayOrder() const;

    int setSelectedItems(const std::vector<ItemId>& ids, SelectionChange change);
    std::vector<ItemId> selectedItems() const; // in display order
    ItemId selectionAnchor() const;
    bool isSelected(ItemId id) const;

    // Opening and closing a container from code (as the user would).
    int openContainer(ItemId id);
    int closeContainer(ItemId id);
    bool isContainerOpen(ItemId id) const;

    // Sorts by the column (as a click on its header does): 0, or
    // kToolkitBadParameter for an unknown or unsortable column.
    int sortBy(PropertyId property, bool ascending);

    Control& control() const;

    ListViewState& internals() const { return *mState; }
    explicit ListView(Control& owner);
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

private:
    std::unique_ptr<ListViewState> mState;
};

} // namespace platform
