/*
 * Works out the order in which Tab visits controls from where they lie, and moves the keyboard
 * focus along it. Siblings are grouped into rows by their bounds and read left to right, and what
 * a control embeds follows straight after it. For a move, that order is reduced to widgets, which
 * are offered the focus in turn until GTK accepts. The order is worked out afresh each time, so
 * moved controls need no update here.
 */
#include "platform/toolkit/gtk/FocusOrder.h"

#include "platform/toolkit/gtk/ControlState.h"

#include <algorithm>

namespace platform {

namespace {

int centre(const Rect& rect) {
    return rect.top + rect.height() / 2;
}

bool within(int y, const Rect& rect) {
    return y >= rect.top && y < rect.bottom;
}

// Two controls share a row when each one's vertical centre lies within the other.
bool shareRow(const Rect& a, const Rect& b) {
    // Spans 10 to 30 (centre 20) and 14 to 34 (centre 24) share a row; 10 to 30 and 10 to 100
    // (centre 55) do not.
    return within(centre(a), b) && within(centre(b), a);
}

std::vector<Control*> siblingsInRows(const Control& embedder) {
    std::vector<Control*> byTop;
    for (const auto& child : embedder.internals().embedded) {
        if (!child->isDisposed()) {
            byTop.push_back(child.get());
        }
    }
    std::stable_sort(byTop.begin(), byTop.end(), [](const Control* a, const Control* b) {
        const Rect& ra = a->internals().bounds;
        const Rect& rb = b->internals().bounds;
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    std::vector<std::vector<Control*>> rows;
    for (Control* control : byTop) {
        // Compared with the row's first control, not its last, so a staircase does not chain into
        // one row. At tops 0, 8 and 16, each 20 high, the second joins the first, but the third
        // starts a new row.
        if (!rows.empty() &&
            shareRow(rows.back().front()->internals().bounds, control->internals().bounds)) {
            rows.back().push_back(control);
        } else {
            rows.push_back({control});
        }
    }
    std::vector<Control*> ordered;
    for (auto& row : rows) {
        // Within a row the top no longer counts: a label at top 12 goes before a field at top 10
        // that lies to its right.
        std::stable_sort(row.begin(), row.end(), [](const Control* a, const Control* b) {
            return a->internals().bounds.left < b->internals().bounds.left;
        });
        ordered.insert(ordered.end(), row.begin(), row.end());
    }
    return ordered;
}

void appendInLayoutOrder(const Control& embedder, std::vector<Control*>& out) {
    for (Control* child : siblingsInRows(embedder)) {
        out.push_back(child);
        appendInLayoutOrder(*child, out);
    }
}

// The widget GTK moves the focus into for the control.
GtkWidget* focusWidget(const Control& control) {
    const auto& state = control.internals();
    return state.kind == ControlKind::ListView && state.inner != nullptr ? state.inner
                                                                         : state.widget;
}

} // namespace

std::vector<Control*> layoutOrder(const Control& embedder) {
    std::vector<Control*> ordered;
    appendInLayoutOrder(embedder, ordered);
    return ordered;
}

bool takesKeyboardFocus(const Control& control) {
    const auto& state = control.internals();
    if (state.disposed || state.widget == nullptr || kindEmbeds(state.kind) ||
        !control.isVisible() || !control.acceptsInput()) {
        return false;
    }
    // A radio group is focused through its buttons, so one without buttons has nowhere to put the
    // focus.
    if (state.kind == ControlKind::RadioGroup) {
        return !state.radioButtons.empty();
    }
    return gtk_widget_get_can_focus(focusWidget(control));
}

bool giveKeyboardFocus(const Control& control) {
    if (!takesKeyboardFocus(control)) {
        return false;
    }
    const auto& state = control.internals();
    if (state.kind == ControlKind::RadioGroup) {
        // GTK's radio buttons take a focus coming in on the chosen one.
        return gtk_widget_child_focus(state.widget, GTK_DIR_TAB_FORWARD);
    }
    gtk_widget_grab_focus(focusWidget(control));
    return true;
}

bool moveFocusInLayoutOrder(GtkWidget* pane, GtkDirectionType direction, gboolean& moved) {
    Control* root = controlOfWidget(pane);
    // False leaves the move to the caller, as for arrow keys; true means it was handled here and
    // moved holds the outcome.
    if (root == nullptr || !root->internals().root ||
        (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)) {
        return false;
    }
    std::vector<GtkWidget*> order;
    for (Control* control : layoutOrder(*root)) {
        if (!kindEmbeds(control->kind()) && control->internals().widget != nullptr) {
            order.push_back(control->internals().widget);
        }
    }
    // Reversing lets one loop serve both directions: backward from B in A B C, the list is C B A
    // and the search starts at A.
    if (direction == GTK_DIR_TAB_BACKWARD) {
        std::reverse(order.begin(), order.end());
    }
    std::size_t start = 0;
    if (GtkWidget* current = gtk_container_get_focus_child(GTK_CONTAINER(pane))) {
        auto it = std::find(order.begin(), order.end(), current);
        if (it != order.end()) {
            // A radio group or a list moves the focus inside itself first.
            if (gtk_widget_child_focus(current, direction)) {
                moved = TRUE;
                return true;
            }
            start = static_cast<std::size_t>(it - order.begin()) + 1;
        }
    }
    // gtk_widget_child_focus refuses hidden and insensitive widgets, so they need no test. The
    // search does not wrap: past the end, moved becomes FALSE.
    for (std::size_t i = start; i < order.size(); ++i) {
        if (gtk_widget_child_focus(order[i], direction)) {
            moved = TRUE;
            return true;
        }
    }
    moved = FALSE;
    return true;
}

} // namespace platform
