/*
 * Shows numbered items in a GtkTreeView whose store has a single column, the item id; texts and
 * check marks come from the owner's callbacks when GTK asks for a cell. adoptTreeView ties the
 * view, its columns and its signals to a ListViewState, and releaseTreeView undoes this. Public
 * methods change the store or the view; GTK's signals then reach the handlers here, which update
 * the shared state and notify the owner. A row with id 0 is a placeholder that gives a childless
 * container its triangle, so code that walks rows has to skip it.
 */
#include "platform/toolkit/ListView.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ListViewState.h"

#include <algorithm>
#include <functional>
#include <list>
#include <set>

namespace platform {

// When the conversion yields no string an empty one is stored, so a cell that was given a text is
// told apart from one that was never answered, whose text() stays null.
void ItemData::setText(std::string_view utf8) {
    mText = String::fromUtf8(utf8);
    if (!mText) {
        mText = String::create();
    }
}

namespace {

// Column 0 is the whole content of a row. The result 0 marks a placeholder, which callers must not
// look up in items or pass to a callback.
ItemId idAt(GtkTreeModel* model, GtkTreeIter* iter) {
    guint id = 0;
    gtk_tree_model_get(model, iter, 0, &id, -1);
    return id;
}

// Goes from id to row through a GtkTreeRowReference, which follows its row when sorting or
// insertion moves it. Fails for an unknown id and for a row that has left the store, so it also
// serves to check, after a callback ran, that the item is still there. iter may be used only after
// true.
bool iterOf(const ListViewState& state, ItemId id, GtkTreeIter* iter) {
    auto it = state.items.find(id);
    if (it == state.items.end() || it->second.row == nullptr) {
        return false;
    }
    GtkTreePath* path = gtk_tree_row_reference_get_path(it->second.row);
    if (path == nullptr) {
        return false;
    }
    bool found = gtk_tree_model_get_iter(GTK_TREE_MODEL(state.store), iter, path);
    gtk_tree_path_free(path);
    return found;
}

// GTK draws a triangle, and agrees to expand a row, only when the row has a child. The id 0 row is
// that child until real ones exist; without it onTestExpand would never run for a new container.
void addPlaceholder(ListViewState& state, GtkTreeIter* parent) {
    GtkTreeIter child;
    gtk_tree_store_append(state.store, &child, parent);
    gtk_tree_store_set(state.store, &child, 0, 0u, -1);
}

// Removes the placeholder row a closed container carries for its triangle.
void removePlaceholders(ListViewState& state, GtkTreeIter* parent) {
    GtkTreeModel* model = GTK_TREE_MODEL(state.store);
    GtkTreeIter child;
    bool valid = gtk_tree_model_iter_children(model, &child, parent);
    while (valid) {
        if (idAt(model, &child) == 0) {
            // gtk_tree_store_remove moves child to the next sibling itself and answers whether
            // there is one, so calling iter_next here as well would skip a row.
            valid = gtk_tree_store_remove(state.store, &child);
        } else {
            valid = gtk_tree_model_iter_next(model, &child);
        }
    }
}

// Tells a container that received children from one that holds just its placeholder; GTK's own
// has-child test would be true for both.
bool hasRealChildren(ListViewState& state, GtkTreeIter* parent) {
    GtkTreeModel* model = GTK_TREE_MODEL(state.store);
    GtkTreeIter child;
    for (bool valid = gtk_tree_model_iter_children(model, &child, parent); valid;
         valid = gtk_tree_model_iter_next(model, &child)) {
        if (idAt(model, &child) != 0) {
            return true;
        }
    }
    return false;
}

// Appends ids depth first: each child, then all below it. The tree is known only through the
// parent fields, so each level scans the whole item table. The container itself is not included,
// and container 0 yields every item in the list.
void descendantsOf(const ListViewState& state, ItemId container, std::vector<ItemId>& out) {
    for (const auto& [id, item] : state.items) {
        if (item.parent == container) {
            out.push_back(id);
            descendantsOf(state, id, out);
        }
    }
}

// Frees the row reference together with the entry, since the entry holds the bare pointer. An
// unknown id does nothing, which lets removeItem be called twice for the same id.
void forget(ListViewState& state, ItemId id) {
    auto it = state.items.find(id);
    if (it != state.items.end()) {
        if (it->second.row != nullptr) {
            gtk_tree_row_reference_free(it->second.row);
        }
        state.items.erase(it);
    }
}

// Removes an item's row and everything below it.
void removeItem(ListViewState& state, ItemId id) {
    // The order matters: the descendants are found through the entries, and the row through its
    // reference, so both lookups come before anything is forgotten. Removing the row from the
    // store takes its child rows along; their entries are then dropped one by one.
    std::vector<ItemId> below;
    descendantsOf(state, id, below);
    GtkTreeIter iter;
    if (iterOf(state, id, &iter)) {
        gtk_tree_store_remove(state.store, &iter);
    }
    for (ItemId each : below) {
        forget(state, each);
    }
    forget(state, id);
}

// The callback is copied first, so a handler that calls setCallbacks does not destroy the function
// it is running in. The extra reference keeps the control, and with it the owner reference passed
// along, alive until the handler returns.
void notify(ListViewState& state, ItemId id, ListNotification message) {
    auto callback = state.callbacks.notification;
    if (callback) {
        ControlRef keep = std::static_pointer_cast<Control>(state.owner->shared_from_this());
        callback(*state.owner, id, message);
    }
}

// GTK lists the selected rows from top to bottom, which gives the display order that
// selectionAnchor and the notifications rely on. Answers an empty list when no view is attached.
std::vector<ItemId> currentSelection(ListViewState& state) {
    std::vector<ItemId> ids;
    if (state.tree == nullptr) {
        return ids;
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(state.tree));
    GtkTreeModel* model = nullptr;
    GList* rows = gtk_tree_selection_get_selected_rows(selection, &model);
    for (GList* it = rows; it != nullptr; it = it->next) {
        GtkTreeIter iter;
        if (gtk_tree_model_get_iter(model, &iter, static_cast<GtkTreePath*>(it->data))) {
            // A placeholder's id 0 is left out, so the result holds real items.
            if (ItemId id = idAt(model, &iter)) {
                ids.push_back(id);
            }
        }
    }
    // The caller owns both the list and the paths in it, so both are freed here.
    g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return ids;
}

// Sends deselected for what left the selection and selected for what joined it.
void selectionChanged(ListViewState& state) {
    std::vector<ItemId> now = currentSelection(state);
    std::vector<ItemId> before = state.lastSelection;
    // Stored before any notification goes out: a handler that changes the selection again comes
    // back into this function and must be compared with the new state, or it would report the same
    // changes twice. For example, going from {1, 2} to {2, 3} sends deselected for 1, then
    // selected for 3, and nothing for 2.
    state.lastSelection = now;
    for (ItemId id : before) {
        if (std::find(now.begin(), now.end(), id) == now.end()) {
            notify(state, id, ListNotification::ItemDeselected);
        }
    }
    for (ItemId id : now) {
        if (std::find(before.begin(), before.end(), id) == before.end()) {
            notify(state, id, ListNotification::ItemSelected);
        }
    }
}

void onSelectionChanged(GtkTreeSelection*, gpointer data) {
    auto* state = static_cast<ListViewState*>(data);
    // While setSelectedItems works, mirroring is above zero and the intermediate "changed" signals
    // are ignored; that method compares the selection once at its end instead.
    if (state->mirroring == 0 && !state->owner->isDisposed()) {
        selectionChanged(*state);
    }
}

// GTK asks this before it changes a row's selection; refusing id 0 keeps placeholders from being
// selected by mouse, keyboard or select-all.
gboolean selectableRow(GtkTreeSelection*, GtkTreeModel* model, GtkTreePath* path, gboolean,
                       gpointer) {
    GtkTreeIter iter;
    return gtk_tree_model_get_iter(model, &iter, path) && idAt(model, &iter) != 0;
}

// Runs before GTK expands a row, whether the user or openContainer asked. Returning TRUE stops the
// expansion, FALSE lets it go on. The owner adds the children from within the ContainerOpened
// notification, so they are in the store by the time this function decides.
gboolean onTestExpand(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data) {
    auto* state = static_cast<ListViewState*>(data);
    ItemId id = idAt(GTK_TREE_MODEL(state->store), iter);
    auto it = state->items.find(id);
    if (it == state->items.end() || state->owner->isDisposed()) {
        return TRUE;
    }
    // Set before the notification, so that isContainerOpen already answers true while the handler
    // fills the container.
    it->second.open = true;
    notify(*state, id, ListNotification::ContainerOpened);
    GtkTreeIter row;
    // The handler may have removed the container itself. The row is therefore looked up afresh by
    // id instead of through iter.
    if (!iterOf(*state, id, &row)) {
        return TRUE;
    }
    if (!hasRealChildren(*state, &row)) {
        // An empty container: it keeps its triangle and stays closed.
        if (auto again = state->items.find(id); again != state->items.end()) {
            again->second.open = false;
        }
        return TRUE;
    }
    // Real children are present at this point, so dropping the placeholder cannot cost the row its
    // triangle. Nothing is left to remove when addItems has already done it.
    removePlaceholders(*state, &row);
    return FALSE;
}

// Runs after GTK has collapsed the row. The children are discarded rather than hidden, because the
// next opening asks the owner for them again; ids are unique, so children left behind would make
// that second addItems skip them.
void onRowCollapsed(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data) {
    auto* state = static_cast<ListViewState*>(data);
    ItemId id = idAt(GTK_TREE_MODEL(state->store), iter);
    auto it = state->items.find(id);
    if (it == state->items.end() || state->owner->isDisposed()) {
        return;
    }
    it->second.open = false;
    // Collected first, since removeItem erases entries from the table this loop walks.
    std::vector<ItemId> children;
    for (const auto& [childId, item] : state->items) {
        if (item.parent == id) {
            children.push_back(childId);
        }
    }
    for (ItemId child : children) {
        removeItem(*state, child);
    }
    GtkTreeIter row;
    if (iterOf(*state, id, &row)) {
        // With its children gone the row would lose its triangle. Clearing old placeholders before
        // adding one leaves exactly one.
        removePlaceholders(*state, &row);
        addPlaceholder(*state, &row);
    }
    // Sent last, so a handler that asks for the container's items finds none and sees it as
    // closed.
    notify(*state, id, ListNotification::ContainerClosed);
}

// GTK calls this whenever it measures or draws a cell, so the owner's callback is asked often and
// nothing is cached. The callback's status is ignored: an unanswered cell shows an empty text or
// an unchecked box.
void cellData(GtkTreeViewColumn*, GtkCellRenderer* renderer, GtkTreeModel* model, GtkTreeIter* iter,
              gpointer data) {
    auto* binding = static_cast<CellBinding*>(data);
    ItemId id = idAt(model, iter);
    ItemData cell;
    auto callback = binding->state->callbacks.itemData;
    if (id != 0 && callback && !binding->state->owner->isDisposed()) {
        callback(*binding->state->owner, id, binding->property, cell, false);
    }
    if (binding->kind == ColumnKind::CheckBox) {
        // A check box on a placeholder row is hidden, as there is no item it could stand for.
        g_object_set(renderer, "active", cell.booleanValue(), "visible", id != 0, nullptr);
    } else {
        std::string text = cell.text() ? cell.text()->utf8() : std::string();
        g_object_set(renderer, "text", text.c_str(), nullptr);
    }
}

// pathText is a row position in GTK's notation: "2:0" is the first child of the third top-level
// row. The renderer does not flip itself, so the new state is sent to the owner as a set request.
void onToggled(GtkCellRendererToggle* renderer, gchar* pathText, gpointer data) {
    auto* binding = static_cast<CellBinding*>(data);
    ListViewState& state = *binding->state;
    GtkTreeIter iter;
    if (!gtk_tree_model_get_iter_from_string(GTK_TREE_MODEL(state.store), &iter, pathText)) {
        return;
    }
    ItemId id = idAt(GTK_TREE_MODEL(state.store), &iter);
    auto callback = state.callbacks.itemData;
    if (id == 0 || !callback) {
        return;
    }
    ItemData request;
    request.setBooleanValue(!gtk_cell_renderer_toggle_get_active(renderer));
    // The list stores no value of its own. If the owner accepts, the row is marked as changed and
    // cellData fetches the new state; if it refuses, the box keeps showing the old one.
    if (callback(*state.owner, id, binding->property, request, true) == kToolkitOk) {
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(state.store), &iter);
        gtk_tree_model_row_changed(GTK_TREE_MODEL(state.store), path, &iter);
        gtk_tree_path_free(path);
    }
}

// Builds GTK's three-way result from the owner's "sorts before" test by asking in both directions.
// For items 3 and 7: -1 if 3 comes before 7, 1 if 7 comes before 3, and 0 if neither does.
// Placeholders and a list without a compare callback count as equal. Descending order needs
// nothing here, as GTK reverses the result.
int sortCompare(GtkTreeModel* model, GtkTreeIter* a, GtkTreeIter* b, gpointer data) {
    auto* binding = static_cast<CellBinding*>(data);
    ItemId first = idAt(model, a);
    ItemId second = idAt(model, b);
    auto compare = binding->state->callbacks.compare;
    if (first == 0 || second == 0 || !compare) {
        return 0;
    }
    Control& list = *binding->state->owner;
    if (compare(list, first, second, binding->property)) {
        return -1;
    }
    return compare(list, second, first, binding->property) ? 1 : 0;
}

// The property id of a column from a file: what follows the last ':' of its builder id.
PropertyId propertyOfBuilderId(GtkTreeViewColumn* column) {
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(column));
    if (name == nullptr) {
        return 0;
    }
    std::string_view text(name);
    std::size_t colon = text.rfind(':');
    // A name without a colon is parsed whole. With several, the last one counts: "a:b:size" hands
    // on "size". No name, or one that does not parse, gives property 0.
    auto code = parseFourCharCode(colon == std::string_view::npos ? text : text.substr(colon + 1));
    return code ? *code : 0;
}

// Makes a column ask the owner for its content and records it in the state. Both columns from an
// interface file and those from addColumn come through here, after the column has been put into
// the view.
void bindColumn(ListViewState& state, GtkTreeViewColumn* column, PropertyId property,
                bool sortable) {
    ListColumn entry;
    entry.property = property;
    entry.column = column;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    // A column can arrive without any renderer and would then show nothing, so it gets a text
    // renderer. The list is fetched again, because the first one was empty.
    if (cells == nullptr) {
        GtkCellRenderer* text = gtk_cell_renderer_text_new();
        gtk_tree_view_column_pack_start(column, text, TRUE);
        cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    }
    for (GList* it = cells; it != nullptr; it = it->next) {
        auto* renderer = GTK_CELL_RENDERER(it->data);
        ColumnKind kind =
            GTK_IS_CELL_RENDERER_TOGGLE(renderer) ? ColumnKind::CheckBox : ColumnKind::Text;
        if (kind == ColumnKind::CheckBox) {
            entry.kind = ColumnKind::CheckBox;
        }
        // GTK keeps the address of this binding as callback data, so the bindings container must
        // not move its elements when it grows, and an entry must outlive the connections made
        // here.
        auto& binding = state.bindings.emplace_back(CellBinding{&state, property, kind});
        // Attributes set in an interface file would read values from model columns, but this store
        // holds nothing except the id; cellData supplies the values instead.
        gtk_tree_view_column_clear_attributes(column, renderer);
        gtk_tree_view_column_set_cell_data_func(column, renderer, cellData, &binding, nullptr);
        if (kind == ColumnKind::CheckBox) {
            g_signal_connect(renderer, "toggled", G_CALLBACK(onToggled), &binding);
        }
    }
    g_list_free(cells);
    if (sortable) {
        // The number is the column's position counted from 1, so the third column gets 3 even if
        // the second is not sortable. It stays above 0 because sortBy treats anything else as not
        // sortable.
        entry.sortId = static_cast<int>(state.columns.size()) + 1;
        auto& binding = state.bindings.emplace_back(CellBinding{&state, property, entry.kind});
        gtk_tree_sortable_set_sort_func(GTK_TREE_SORTABLE(state.store), entry.sortId, sortCompare,
                                        &binding, nullptr);
        gtk_tree_view_column_set_sort_column_id(column, entry.sortId);
    }
    // The first column bound becomes the disclosure column, in line with GTK's default of drawing
    // triangles in the first visible column.
    if (state.columns.empty()) {
        state.disclosure = property;
    }
    state.columns.push_back(entry);
}

} // namespace

// --- Internal ------------------------------------------------------------------

void adoptTreeView(ListView& list, GtkWidget* tree) {
    auto& state = list.internals();
    state.tree = tree;
    // The state owns this reference to the store and the view takes its own, so the store outlives
    // gtk_tree_view_set_model(view, nullptr) until releaseTreeView drops it.
    state.store = gtk_tree_store_new(1, G_TYPE_UINT);
    GtkTreeView* view = GTK_TREE_VIEW(tree);
    GList* columns = gtk_tree_view_get_columns(view);
    gtk_tree_view_set_model(view, GTK_TREE_MODEL(state.store));
    for (GList* it = columns; it != nullptr; it = it->next) {
        auto* column = GTK_TREE_VIEW_COLUMN(it->data);
        // A sort id from the interface file serves just as a sign that the column is sortable;
        // bindColumn replaces the number with its own.
        bool sortable = gtk_tree_view_column_get_sort_column_id(column) >= 0;
        bindColumn(state, column, propertyOfBuilderId(column), sortable);
    }
    g_list_free(columns);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
    gtk_tree_selection_set_select_function(selection, selectableRow, nullptr, nullptr);
    // The handlers receive the address of the state, which stays put on the heap for the life of
    // the ListView. releaseTreeView finds and disconnects them by that same address.
    g_signal_connect(selection, "changed", G_CALLBACK(onSelectionChanged), &state);
    g_signal_connect(tree, "test-expand-row", G_CALLBACK(onTestExpand), &state);
    g_signal_connect(tree, "row-collapsed", G_CALLBACK(onRowCollapsed), &state);
}

// Takes the list off its view. After a first call tree is null and a further one returns at once,
// so the destructor may follow an earlier release.
void releaseTreeView(ListView& list) {
    auto& state = list.internals();
    if (state.tree == nullptr) {
        return;
    }
    GtkTreeView* view = GTK_TREE_VIEW(state.tree);
    // Comes first, because taking the model away below changes the selection, and that must not
    // reach the owner as notifications.
    g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(view), &state);
    g_signal_handlers_disconnect_by_data(state.tree, &state);
    for (auto& column : state.columns) {
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column.column));
        for (GList* it = cells; it != nullptr; it = it->next) {
            auto* renderer = GTK_CELL_RENDERER(it->data);
            // The view and its renderers may live on, so they have to let go of cellData and the
            // bindings before the bindings are destroyed.
            gtk_tree_view_column_set_cell_data_func(column.column, renderer, nullptr, nullptr,
                                                    nullptr);
            for (auto& binding : state.bindings) {
                g_signal_handlers_disconnect_by_data(renderer, &binding);
            }
        }
        g_list_free(cells);
    }
    gtk_tree_view_set_model(view, nullptr);
    for (auto& [id, item] : state.items) {
        if (item.row != nullptr) {
            gtk_tree_row_reference_free(item.row);
        }
    }
    state.items.clear();
    // The row references watch the store, so they are freed before this reference goes. The
    // bindings are cleared after it, since the store's sort functions hold their addresses.
    g_object_unref(state.store);
    state.store = nullptr;
    state.tree = nullptr;
    state.bindings.clear();
}

// On true the caller owns the path and must free it with gtk_tree_path_free; on false there is
// nothing to free.
bool listItemPath(const ListView& list, ItemId id, GtkTreePath** path) {
    const auto& state = list.internals();
    auto it = state.items.find(id);
    if (it == state.items.end() || it->second.row == nullptr) {
        return false;
    }
    *path = gtk_tree_row_reference_get_path(it->second.row);
    return *path != nullptr;
}

// Paints the header buttons into cr at their place relative to rootFixed. Buttons that cannot be
// drawn, or share no ancestor with rootFixed, are skipped.
void drawListHeaders(const ListView& list, cairo_t* cr, GtkWidget* rootFixed) {
    const auto& state = list.internals();
    if (state.tree == nullptr || !gtk_tree_view_get_headers_visible(GTK_TREE_VIEW(state.tree))) {
        return;
    }
    for (const auto& column : state.columns) {
        GtkWidget* button = gtk_tree_view_column_get_button(column.column);
        int x = 0;
        int y = 0;
        if (button == nullptr || !gtk_widget_is_drawable(button) ||
            !gtk_widget_translate_coordinates(button, rootFixed, 0, 0, &x, &y)) {
            continue;
        }
        // gtk_widget_draw paints at the origin, so the origin is moved to the button; saving and
        // restoring keeps the shifts of several columns from adding up.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        gtk_widget_draw(button, cr);
        cairo_restore(cr);
    }
}

GtkTreeViewColumn* listColumn(const ListView& list, PropertyId property) {
    for (const auto& column : list.internals().columns) {
        if (column.property == property) {
            return column.column;
        }
    }
    return nullptr;
}

// --- ListView ------------------------------------------------------------------

ListView::ListView(Control& owner) : mState(std::make_unique<ListViewState>()) {
    mState->owner = &owner;
}

ListView::~ListView() {
    releaseTreeView(*this);
}

void ListView::setCallbacks(ListViewCallbacks callbacks) {
    mState->callbacks = std::move(callbacks);
}
const ListViewCallbacks& ListView::callbacks() const {
    return mState->callbacks;
}

int ListView::addColumn(PropertyId property, const String& title, ColumnKind kind, int width,
                        bool sortable) {
    auto& state = *mState;
    if (state.tree == nullptr) {
        return kWindowDisposed;
    }
    // Property ids have to be unique, because listColumn and sortBy look a column up by its
    // property.
    for (const auto& column : state.columns) {
        if (column.property == property) {
            return kToolkitBadParameter;
        }
    }
    GtkTreeViewColumn* column = gtk_tree_view_column_new();
    gtk_tree_view_column_set_title(column, title.utf8().c_str());
    if (width > 0) {
        gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        gtk_tree_view_column_set_fixed_width(column, width);
    }
    GtkCellRenderer* renderer = kind == ColumnKind::CheckBox ? gtk_cell_renderer_toggle_new()
                                                             : gtk_cell_renderer_text_new();
    // Packed before bindColumn runs, which would otherwise find no renderer and add a text one,
    // even for a check box column.
    gtk_tree_view_column_pack_start(column, renderer, TRUE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(state.tree), column);
    bindColumn(state, column, property, sortable);
    return kToolkitOk;
}

std::vector<PropertyId> ListView::columns() const {
    std::vector<PropertyId> properties;
    for (const auto& column : mState->columns) {
        properties.push_back(column.property);
    }
    return properties;
}

int ListView::setDisclosureColumn(PropertyId property) {
    GtkTreeViewColumn* column = listColumn(*this, property);
    if (column == nullptr) {
        return kToolkitBadParameter;
    }
    mState->disclosure = property;
    gtk_tree_view_set_expander_column(GTK_TREE_VIEW(mState->tree), column);
    return kToolkitOk;
}

PropertyId ListView::disclosureColumn() const {
    return mState->disclosure;
}

// Works in two stages: the ids and the container are checked before the store is touched, so an
// error leaves the list as it was. Then each id gets a row and an entry, and the owner is asked
// whether it is a container.
int ListView::addItems(ItemId container, const std::vector<ItemId>& ids, std::size_t count) {
    auto& state = *mState;
    if (state.store == nullptr) {
        return kWindowDisposed;
    }
    std::vector<ItemId> adding = ids;
    if (adding.empty()) {
        // With no ids and a count of 3 this adds 1, 2 and 3; with a count of 0 nothing is added
        // and the call still succeeds.
        for (std::size_t i = 1; i <= count; ++i) {
            adding.push_back(static_cast<ItemId>(i));
        }
    }
    if (std::find(adding.begin(), adding.end(), 0u) != adding.end()) {
        return kToolkitBadParameter;
    }
    GtkTreeIter parent;
    if (container != 0) {
        auto it = state.items.find(container);
        if (it == state.items.end() || !it->second.container ||
            !iterOf(state, container, &parent)) {
            return kListItemNotFound;
        }
    }
    // The data callback runs inside the loop and may drop the last outside reference to the
    // control, which owns this state.
    ControlRef keep = std::static_pointer_cast<Control>(state.owner->shared_from_this());
    bool added = false;
    for (ItemId id : adding) {
        if (state.items.count(id) != 0) {
            continue; // ids are unique in a list
        }
        GtkTreeIter row;
        gtk_tree_store_append(state.store, &row, container != 0 ? &parent : nullptr);
        gtk_tree_store_set(state.store, &row, 0, static_cast<guint>(id), -1);
        // Taken after the id is set, because in a sorted store setting the id can move the row;
        // the row reference must start from the final place.
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(state.store), &row);
        ListItem item;
        item.id = id;
        item.parent = container;
        item.serial = state.nextSerial++;
        item.row = gtk_tree_row_reference_new(GTK_TREE_MODEL(state.store), path);
        gtk_tree_path_free(path);
        // Stored before the callback is asked, so a callback that queries the list already finds
        // the item.
        state.items[id] = item;
        added = true;
        ItemData data;
        if (auto callback = state.callbacks.itemData) {
            callback(*state.owner, id, kItemIsContainerProperty, data, false);
        }
        if (data.hasBoolean() && data.booleanValue()) {
            state.items[id].container = true;
            GtkTreeIter again;
            // The callback ran in between, so the row is looked up by id again before the
            // placeholder goes under it.
            if (iterOf(state, id, &again)) {
                addPlaceholder(state, &again);
            }
        }
    }
    // Done only after a child was added. If all ids were duplicates, removing the placeholder
    // could leave the container without children and so without its triangle.
    if (added && container != 0 && iterOf(state, container, &parent)) {
        removePlaceholders(state, &parent);
    }
    return kToolkitOk;
}

// ids must lie directly under container; deeper items are refused. They are all checked before the
// first removal, so an error removes nothing. An id listed twice is harmless, as its second
// removal finds nothing.
int ListView::removeItems(ItemId container, const std::vector<ItemId>& ids) {
    auto& state = *mState;
    if (container != 0 && state.items.count(container) == 0) {
        return kListItemNotFound;
    }
    std::vector<ItemId> removing = ids;
    if (removing.empty()) {
        for (const auto& [id, item] : state.items) {
            if (item.parent == container) {
                removing.push_back(id);
            }
        }
    }
    for (ItemId id : removing) {
        auto it = state.items.find(id);
        if (it == state.items.end() || it->second.parent != container) {
            return kListItemNotFound;
        }
    }
    for (ItemId id : removing) {
        removeItem(state, id);
    }
    return kToolkitOk;
}

// Announces each row as changed, which makes GTK ask cellData again. Ids without a row are passed
// over silently.
void ListView::updateItems(const std::vector<ItemId>& ids) {
    auto& state = *mState;
    std::vector<ItemId> updating = ids;
    if (updating.empty()) {
        for (const auto& [id, item] : state.items) {
            updating.push_back(id);
        }
    }
    for (ItemId id : updating) {
        GtkTreeIter iter;
        if (iterOf(state, id, &iter)) {
            GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(state.store), &iter);
            gtk_tree_model_row_changed(GTK_TREE_MODEL(state.store), path, &iter);
            gtk_tree_path_free(path);
        }
    }
}

std::size_t ListView::itemCount(ItemId container, bool recurse) const {
    return items(container, recurse).size();
}

std::vector<ItemId> ListView::items(ItemId container, bool recurse) const {
    const auto& state = *mState;
    std::vector<ItemId> ids;
    if (recurse) {
        descendantsOf(state, container, ids);
    } else {
        for (const auto& [id, item] : state.items) {
            if (item.parent == container) {
                ids.push_back(id);
            }
        }
    }
    // Serials grow with each addition, so after adding 1, 2, 3 the result is 3, 2, 1. With
    // recurse, levels are mixed by age instead of being grouped under their containers.
    std::sort(ids.begin(), ids.end(), [&](ItemId a, ItemId b) {
        return state.items.at(a).serial > state.items.at(b).serial; // last added first
    });
    return ids;
}

bool ListView::containsItem(ItemId id) const {
    return mState->items.count(id) != 0;
}

// Reads the order from the store, where sorting has already moved the rows, and visits a row's
// children right after the row. A null parent stands for the top level.
std::vector<ItemId> ListView::displayOrder() const {
    std::vector<ItemId> ids;
    if (mState->store == nullptr) {
        return ids;
    }
    GtkTreeModel* model = GTK_TREE_MODEL(mState->store);
    std::function<void(GtkTreeIter*)> walk = [&](GtkTreeIter* parent) {
        GtkTreeIter child;
        for (bool valid = gtk_tree_model_iter_children(model, &child, parent); valid;
             valid = gtk_tree_model_iter_next(model, &child)) {
            if (ItemId id = idAt(model, &child)) {
                ids.push_back(id);
                walk(&child);
            }
        }
    };
    walk(nullptr);
    return ids;
}

// Applies the change row by row and reports the outcome once. With {1, 2} selected, Toggle on {2,
// 3} gives {1, 3} and sends deselected for 2, then selected for 3.
int ListView::setSelectedItems(const std::vector<ItemId>& ids, SelectionChange change) {
    auto& state = *mState;
    if (state.tree == nullptr) {
        return kWindowDisposed;
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(state.tree));
    ++state.mirroring;
    if (change == SelectionChange::Assign) {
        gtk_tree_selection_unselect_all(selection);
    }
    for (ItemId id : ids) {
        GtkTreeIter iter;
        // Ids without a row, and 0, are skipped without an error; this is why assigning {0} just
        // clears the selection.
        if (id == 0 || !iterOf(state, id, &iter)) {
            continue;
        }
        bool select = change == SelectionChange::Assign || change == SelectionChange::Add ||
                      (change == SelectionChange::Toggle &&
                       !gtk_tree_selection_iter_is_selected(selection, &iter));
        if (select) {
            gtk_tree_selection_select_iter(selection, &iter);
        } else {
            gtk_tree_selection_unselect_iter(selection, &iter);
        }
    }
    --state.mirroring;
    // Called by hand because the signal handler was muted above. The counter has to be back down
    // first, so that changes a handler makes through GTK are noticed.
    selectionChanged(state);
    return kToolkitOk;
}

std::vector<ItemId> ListView::selectedItems() const {
    return currentSelection(*mState);
}

ItemId ListView::selectionAnchor() const {
    std::vector<ItemId> selected = selectedItems();
    return selected.empty() ? 0 : selected.front();
}

bool ListView::isSelected(ItemId id) const {
    std::vector<ItemId> selected = selectedItems();
    return std::find(selected.begin(), selected.end(), id) != selected.end();
}

int ListView::openContainer(ItemId id) {
    auto it = mState->items.find(id);
    if (it == mState->items.end() || !it->second.container) {
        return kListItemNotFound;
    }
    GtkTreePath* path = nullptr;
    if (!listItemPath(*this, id, &path)) {
        return kListItemNotFound;
    }
    // The work happens in onTestExpand, which GTK calls from here. The result is kToolkitOk even
    // if the container got no children and stayed closed. FALSE opens this level alone, not the
    // containers below it.
    gtk_tree_view_expand_row(GTK_TREE_VIEW(mState->tree), path, FALSE);
    gtk_tree_path_free(path);
    return kToolkitOk;
}

int ListView::closeContainer(ItemId id) {
    auto it = mState->items.find(id);
    if (it == mState->items.end() || !it->second.container) {
        return kListItemNotFound;
    }
    GtkTreePath* path = nullptr;
    if (!listItemPath(*this, id, &path)) {
        return kListItemNotFound;
    }
    // GTK answers with "row-collapsed", so onRowCollapsed removes the children and notifies,
    // exactly as for a click on the triangle.
    gtk_tree_view_collapse_row(GTK_TREE_VIEW(mState->tree), path);
    gtk_tree_path_free(path);
    return kToolkitOk;
}

bool ListView::isContainerOpen(ItemId id) const {
    auto it = mState->items.find(id);
    return it != mState->items.end() && it->second.open;
}

int ListView::sortBy(PropertyId property, bool ascending) {
    for (const auto& column : mState->columns) {
        if (column.property == property && column.sortId > 0) {
            // Setting the sort column makes the store reorder its rows through sortCompare and
            // keep later additions in that order.
            gtk_tree_sortable_set_sort_column_id(GTK_TREE_SORTABLE(mState->store), column.sortId,
                                                 ascending ? GTK_SORT_ASCENDING
                                                           : GTK_SORT_DESCENDING);
            return kToolkitOk;
        }
    }
    return kToolkitBadParameter;
}

Control& ListView::control() const {
    return *mState->owner;
}

} // namespace platform
