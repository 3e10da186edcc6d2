/*
 * Stores what a program wants assistive technologies to read about a control or window, and reads
 * back what they are given. A setter keeps the override in the internal state and then calls a
 * sync function to bring the ATK side up to date. The name, description and role getters ask the
 * ATK object instead of the stored override, so defaults show through. Setters leave disposed
 * objects alone. The last part filters the layout order down to the controls that can take the
 * keyboard.
 */
#include "platform/toolkit/Accessibility.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/FocusOrder.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// Null and empty text both become null, the one stored form of "no override". Other text is copied
// into a new String, so the caller's object is not shared.
StringRef copyOrNull(const StringRef& text) {
    return text && !text->empty() ? String::create(text->utf16()) : nullptr;
}

// ATK may have no name or description to give, and the conversion may fail; both end as an empty
// String, so callers need no null check.
StringRef stringOf(const char* utf8) {
    StringRef text = String::fromUtf8(utf8 != nullptr ? utf8 : "");
    return text ? text : String::create();
}

// Inverts atkRoleOf by trying each role in turn, so the two directions cannot drift apart. If two
// roles map to the same ATK role, the earlier one in the list wins. A new AccessibleRole must be
// added to this list to be recognised; otherwise it comes back as Automatic.
AccessibleRole roleOfAtk(AtkRole role) {
    for (AccessibleRole each :
         {AccessibleRole::PushButton, AccessibleRole::MenuButton, AccessibleRole::CheckBox,
          AccessibleRole::PopupButton, AccessibleRole::StaticText, AccessibleRole::EditText,
          AccessibleRole::ScrollBar, AccessibleRole::Separator, AccessibleRole::Panel,
          AccessibleRole::Filler, AccessibleRole::Table, AccessibleRole::TreeTable,
          AccessibleRole::Image, AccessibleRole::Frame, AccessibleRole::Dialog,
          AccessibleRole::Alert}) {
        if (atkRoleOf(each) == role) {
            return each;
        }
    }
    return AccessibleRole::Automatic;
}

} // namespace

// --- Controls ---------------------------------------------------------------------

void setAccessibleName(Control& control, const StringRef& name) {
    if (!control.isDisposed()) {
        control.internals().accessibleName = copyOrNull(name);
        syncAccessibility(control);
    }
}

StringRef accessibleName(const Control& control) {
    AtkObject* object = namedAccessible(control);
    return object != nullptr ? stringOf(atk_object_get_name(object)) : String::create();
}

void setAccessibleDescription(Control& control, const StringRef& description) {
    if (!control.isDisposed()) {
        control.internals().accessibleDescription = copyOrNull(description);
        syncAccessibility(control);
    }
}

StringRef accessibleDescription(const Control& control) {
    AtkObject* object = namedAccessible(control);
    return object != nullptr ? stringOf(atk_object_get_description(object)) : String::create();
}

void setAccessibleRole(Control& control, AccessibleRole role) {
    if (!control.isDisposed()) {
        control.internals().accessibleRole = role;
        syncAccessibility(control);
    }
}

AccessibleRole accessibleRole(const Control& control) {
    AtkObject* object = namedAccessible(control);
    AccessibleRole role =
        object != nullptr ? roleOfAtk(atk_object_get_role(object)) : AccessibleRole::Automatic;
    // Without an ATK object, or with an ATK role outside the list, the answer comes from the
    // control's own effective role.
    return role != AccessibleRole::Automatic ? role : effectiveRole(control);
}

int setAccessibleLabel(Control& control, Control& label) {
    // Disposal is checked first, so a disposed label of the wrong kind answers kWindowDisposed,
    // not kToolkitBadParameter.
    if (control.isDisposed() || label.isDisposed()) {
        return kWindowDisposed;
    }
    if (label.kind() != ControlKind::StaticText || &label == &control) {
        return kToolkitBadParameter;
    }
    linkLabel(control, label);
    return kToolkitOk;
}

void clearAccessibleLabel(Control& control) {
    unlinkLabel(control);
}

ControlRef accessibleLabel(const Control& control) {
    // The label is held weakly: labelling does not keep it alive, and one that is gone or disposed
    // reads as no label.
    ControlRef label = control.internals().label.lock();
    return label && !label->isDisposed() ? label : nullptr;
}

std::vector<ControlRef> labelledControls(const Control& label) {
    std::vector<ControlRef> controls;
    for (const auto& weak : label.internals().labelled) {
        // Skips entries whose control is gone or disposed; the stored list itself is not pruned
        // here.
        if (ControlRef each = weak.lock(); each && !each->isDisposed()) {
            controls.push_back(each);
        }
    }
    return controls;
}

void setDecorative(Control& control, bool decorative) {
    auto& state = control.internals();
    if (state.disposed || state.decorative == decorative) {
        return;
    }
    ControlRef embedder = state.embedder.lock();
    if (decorative) {
        // The index is read before the flag changes, while the control still has its place among
        // the embedder's accessible children; the removal is then announced with that old
        // position.
        int index = accessibleIndex(control);
        state.decorative = true;
        if (embedder) {
            announceChildRemoved(*embedder, control, index);
        }
    } else {
        // The flag is cleared before the announcement, so the control already counts as part of
        // the tree when it is announced.
        state.decorative = false;
        announceChildAdded(control);
    }
}

bool isDecorative(const Control& control) {
    return control.internals().decorative;
}

// --- Windows ----------------------------------------------------------------------

void setAccessibleName(Window& window, const StringRef& name) {
    if (!window.isDisposed()) {
        window.internals().accessibleName = copyOrNull(name);
        syncWindowAccessibility(window);
    }
}

StringRef accessibleName(const Window& window) {
    GtkWidget* gtkWindow = window.internals().gtkWindow;
    if (window.isDisposed() || gtkWindow == nullptr) {
        return String::create();
    }
    return stringOf(atk_object_get_name(gtk_widget_get_accessible(gtkWindow)));
}

void setAccessibleRole(Window& window, AccessibleRole role) {
    if (!window.isDisposed()) {
        window.internals().accessibleRole = role;
        syncWindowAccessibility(window);
    }
}

AccessibleRole accessibleRole(const Window& window) {
    GtkWidget* gtkWindow = window.internals().gtkWindow;
    if (window.isDisposed() || gtkWindow == nullptr) {
        return AccessibleRole::Automatic;
    }
    // Unlike the control's getter there is no further fallback: a window role outside the list is
    // reported as Automatic.
    return roleOfAtk(atk_object_get_role(gtk_widget_get_accessible(gtkWindow)));
}

// --- Focus order ------------------------------------------------------------------

std::vector<ControlRef> keyboardFocusOrder(const Window& window) {
    std::vector<ControlRef> order;
    ControlRef root = window.rootControl();
    if (!root) {
        return order;
    }
    for (Control* control : layoutOrder(*root)) {
        if (takesKeyboardFocus(*control)) {
            // layoutOrder hands out raw pointers; shared references keep the controls alive for as
            // long as the caller holds the result.
            order.push_back(std::static_pointer_cast<Control>(control->shared_from_this()));
        }
    }
    return order;
}

} // namespace platform
