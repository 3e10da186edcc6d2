#pragma once

#include "platform/toolkit/ListView.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace platform {

struct ListColumn {
    PropertyId property = 0;
    GtkTreeViewColumn* column = nullptr;
    ColumnKind kind = ColumnKind::Text;
    int sortId = -1; // the store's sort column, -1 when not sortable
};

struct ListItem {
    ItemId id = 0;
    ItemId parent = 0;
    std::uint64_t serial = 0; // order of adding
    bool container = false;
    bool open = false;
    GtkTreeRowReference* row = nullptr;
};

struct ListViewState;

// What a column's cell renderer and sort function need.
struct CellBinding {
    ListViewState* state = nullptr;
    PropertyId property = 0;
    ColumnKind kind = ColumnKind::Text;
};

struct ListViewState {
    Control* owner = nullptr;
    GtkWidget* tree = nullptr;
    GtkTreeStore* store = nullptr;
    std::vector<ListColumn> columns;
    PropertyId disclosure = 0;
    ListViewCallbacks callbacks;
    std::map<ItemId, ListItem> items;
    std::uint64_t nextSerial = 1;
    std::vector<ItemId> lastSelection; // display order
    int mirroring = 0;
    std::list<CellBinding> bindings; // a list keeps their addresses
};

// Takes over a GtkTreeView (from a file or made in code): gives it the list's model,
// reads its columns and connects its signals.
void adoptTreeView(ListView& list, GtkWidget* tree);

// Releases the GTK side of the list (the control is being disposed).
void releaseTreeView(ListView& list);

// The row of an item in the tree view's model, for input calls.
bool listItemPath(const ListView& list, ItemId id, GtkTreePath** path);

// Draws the column headers into cr (window coordinates). gtk_widget_draw leaves a
// tree view's header buttons out, so a snapshot draws them itself.
void drawListHeaders(const ListView& list, cairo_t* cr, GtkWidget* rootFixed);

// The column of a property, or null.
GtkTreeViewColumn* listColumn(const ListView& list, PropertyId property);

} // namespace platform
