/*
 * Keeps the ATK objects of controls and windows in line with the toolkit's own state, so that
 * assistive technology sees the right roles, names, descriptions, parents and labels. The
 * effective role and name are worked out from the state first; the sync functions then write them,
 * touching ATK only where a value differs. Labels are linked in both directions, and a static text
 * passes its sync on to the controls it labels, because their names may come from its text. The
 * announce functions emit the ATK signals for a pop-up's new value and for children that come and
 * go.
 */
#include "platform/toolkit/gtk/ControlAccessibility.h"

#include "platform/toolkit/Menu.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform {

namespace {

// A text that was never set counts as empty, so callers need to test only for emptiness.
std::string utf8Of(const StringRef& text) {
    return text ? text->utf8() : std::string();
}

AccessibleRole roleOfKind(const ControlState& state) {
    // Comes before the kind, because a window's root is a user pane and would otherwise be
    // reported as a panel.
    if (state.root) {
        return AccessibleRole::Filler;
    }
    switch (state.kind) {
    case ControlKind::PushButton:
        return AccessibleRole::PushButton;
    case ControlKind::CheckBox:
        return AccessibleRole::CheckBox;
    case ControlKind::PopupButton:
        return AccessibleRole::PopupButton;
    case ControlKind::StaticText:
        return AccessibleRole::StaticText;
    case ControlKind::EditText:
        return AccessibleRole::EditText;
    case ControlKind::ScrollBar:
        return AccessibleRole::ScrollBar;
    case ControlKind::Separator:
        return AccessibleRole::Separator;
    case ControlKind::ListView:
        return AccessibleRole::TreeTable;
    case ControlKind::RadioGroup:
    case ControlKind::GroupBox:
    case ControlKind::UserPane:
        return AccessibleRole::Panel;
    }
    return AccessibleRole::Panel;
}

// The name a control has by itself: the text it shows.
std::string ownName(const ControlState& state) {
    switch (state.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        return utf8Of(state.title);
    case ControlKind::StaticText:
        return utf8Of(state.text);
    case ControlKind::PopupButton: {
        std::string title = utf8Of(state.title);
        // A pop-up's own title wins. Without one the name is the text of the chosen item, so it
        // changes with the value.
        if (!title.empty() || !state.menu) {
            return title;
        }
        return utf8Of(state.menu->itemText(state.value)); // as GTK's combo boxes do
    }
    default:
        return {};
    }
}

// Writes name into the object when it differs; ATK announces it then.
void writeName(AtkObject* object, const std::string& name) {
    // An object without a name is written even when the new name is empty, so it ends up with an
    // empty string in place of null.
    if (object->name == nullptr || name != object->name) {
        atk_object_set_name(object, name.c_str());
    }
}

void writeRole(AtkObject* object, AtkRole role) {
    if (atk_object_get_role(object) != role) {
        atk_object_set_role(object, role);
    }
}

// Answers null when the control has no menu or the item has no widget, so callers must test the
// result.
AtkObject* itemAccessible(const Control& control, int item) {
    const Menu* menu = control.internals().menu.get();
    GtkWidget* widget = menu != nullptr ? menuItemWidget(*menu, item) : nullptr;
    return widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
}

} // namespace

// Writes only on a difference, as for names, to spare listeners a change that is none.
void writeDescription(AtkObject* object, const std::string& description) {
    if (object->description == nullptr || description != object->description) {
        atk_object_set_description(object, description.c_str());
    }
}

// The object that stands for the control in the tree: parents are set on it and children are
// announced with it. For a list it differs from namedAccessible().
AtkObject* outerAccessible(const Control& control) {
    GtkWidget* widget = control.internals().widget;
    return widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
}

// The object that carries role, name, description and label relations. A list has an inner widget
// that takes them; other kinds use their outer one.
AtkObject* namedAccessible(const Control& control) {
    const auto& state = control.internals();
    if (state.kind == ControlKind::ListView && state.inner != nullptr) {
        return gtk_widget_get_accessible(state.inner);
    }
    return outerAccessible(control);
}

// ATK keeps the two directions as separate relations, so they are added and removed as a pair. If
// either object is missing, neither side is touched.
void relateLabel(Control& control, Control& label, bool on) {
    AtkObject* target = namedAccessible(control);
    AtkObject* source = namedAccessible(label);
    if (target == nullptr || source == nullptr) {
        return;
    }
    if (on) {
        atk_object_add_relationship(target, ATK_RELATION_LABELLED_BY, source);
        atk_object_add_relationship(source, ATK_RELATION_LABEL_FOR, target);
    } else {
        atk_object_remove_relationship(target, ATK_RELATION_LABELLED_BY, source);
        atk_object_remove_relationship(source, ATK_RELATION_LABEL_FOR, target);
    }
}

// Automatic has no ATK counterpart. It is resolved by effectiveRole() or syncWindowAccessibility()
// beforehand, and would come out as unknown here.
AtkRole atkRoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::MenuButton:
        return ATK_ROLE_PUSH_BUTTON_MENU;
    case AccessibleRole::CheckBox:
        return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::PopupButton:
        return ATK_ROLE_COMBO_BOX;
    case AccessibleRole::StaticText:
        return ATK_ROLE_LABEL;
    case AccessibleRole::EditText:
        return ATK_ROLE_TEXT;
    case AccessibleRole::ScrollBar:
        return ATK_ROLE_SCROLL_BAR;
    case AccessibleRole::Separator:
        return ATK_ROLE_SEPARATOR;
    case AccessibleRole::Panel:
        return ATK_ROLE_PANEL;
    case AccessibleRole::Filler:
        return ATK_ROLE_FILLER;
    case AccessibleRole::Table:
        return ATK_ROLE_TABLE;
    case AccessibleRole::TreeTable:
        return ATK_ROLE_TREE_TABLE;
    case AccessibleRole::Image:
        return ATK_ROLE_IMAGE;
    case AccessibleRole::Frame:
        return ATK_ROLE_FRAME;
    case AccessibleRole::Dialog:
        return ATK_ROLE_DIALOG;
    case AccessibleRole::Alert:
        return ATK_ROLE_ALERT;
    case AccessibleRole::Automatic:
        break;
    }
    return ATK_ROLE_UNKNOWN;
}

// A role set explicitly wins over the one that follows from the kind.
AccessibleRole effectiveRole(const Control& control) {
    const auto& state = control.internals();
    return state.accessibleRole != AccessibleRole::Automatic ? state.accessibleRole
                                                             : roleOfKind(state);
}

// The first text that is not empty wins: the explicit name, then the label's text, then what the
// control shows itself. An edit text has no name of its own, so with a label reading "Size:" it is
// called "Size:", and without one its name is empty.
std::string effectiveName(const Control& control) {
    const auto& state = control.internals();
    if (std::string name = utf8Of(state.accessibleName); !name.empty()) {
        return name;
    }
    if (ControlRef label = state.label.lock(); label && !label->isDisposed()) {
        if (std::string text = utf8Of(label->internals().text); !text.empty()) {
            return text;
        }
    }
    return ownName(state);
}

// Decorative and disposed controls are left out, so positions here can differ from those in the
// embedded list.
std::vector<Control*> accessibleChildren(const Control& embedder) {
    std::vector<Control*> children;
    for (const auto& child : embedder.internals().embedded) {
        if (!child->internals().decorative && !child->isDisposed()) {
            children.push_back(child.get());
        }
    }
    return children;
}

// The position among the accessible children only. With A, a decorative B and C embedded in that
// order, C has index 1. Answers -1 for a control without an embedder and for one that is left out
// itself.
int accessibleIndex(const Control& child) {
    ControlRef embedder = child.internals().embedder.lock();
    if (!embedder) {
        return -1;
    }
    std::vector<Control*> children = accessibleChildren(*embedder);
    auto it = std::find(children.begin(), children.end(), &child);
    return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

// Can be called after each change, as unchanged values are not written again. A disposed control
// or one without a widget is skipped.
void syncAccessibility(Control& control) {
    auto& state = control.internals();
    if (state.disposed || state.widget == nullptr) {
        return;
    }
    AtkObject* outer = outerAccessible(control);
    AtkObject* named = namedAccessible(control);
    // The accessible parent follows the toolkit's embedding, whatever widgets GTK has in between.
    if (ControlRef up = state.embedder.lock(); up && up->internals().widget != nullptr) {
        AtkObject* parent = outerAccessible(*up);
        if (outer->accessible_parent != parent) {
            atk_object_set_parent(outer, parent);
        }
    }
    writeRole(named, atkRoleOf(effectiveRole(control)));
    writeName(named, effectiveName(control));
    std::string description = utf8Of(state.accessibleDescription);
    // The tooltip stands in when no description was set.
    writeDescription(named, description.empty() ? utf8Of(state.tooltip) : description);

    // The text may be the name of the controls it labels, so they are synced too. Leaving out the
    // control itself stops a text that is its own label from recursing without end.
    if (state.kind == ControlKind::StaticText) {
        for (const auto& weak : state.labelled) {
            if (ControlRef named = weak.lock(); named && named.get() != &control) {
                syncAccessibility(*named);
            }
        }
    }
}

// Tells listeners that a pop-up shows another choice. The last announced value is kept in the
// control, so repeated calls without a change stay silent.
void announceValue(Control& control) {
    auto& state = control.internals();
    if (state.kind != ControlKind::PopupButton || state.widget == nullptr || !state.menu) {
        return;
    }
    // Number and text are compared together: if item 2 is renamed from "Small" to "Large" while it
    // is chosen, that counts as a change although the number stays 2.
    std::pair<std::int32_t, std::string> now{state.value,
                                             utf8Of(state.menu->itemText(state.value))};
    if (state.announcedValue == now) {
        return;
    }
    std::optional<std::pair<std::int32_t, std::string>> before = state.announcedValue;
    // Stored before any signal goes out, so a listener that leads back here finds nothing new to
    // announce.
    state.announcedValue = now;
    if (!before) {
        return; // the first value: nothing was presented before it
    }
    int previous = before->first;
    AtkObject* popup = namedAccessible(control);
    // The old item is reported as deselected before the new one as selected. Either may lack an
    // accessible object, for instance when the item has no widget, and is then passed over.
    if (AtkObject* item = itemAccessible(control, previous); item != nullptr) {
        atk_object_notify_state_change(item, ATK_STATE_SELECTED, FALSE);
    }
    if (AtkObject* item = itemAccessible(control, state.value); item != nullptr) {
        atk_object_notify_state_change(item, ATK_STATE_SELECTED, TRUE);
    }
    g_object_notify(G_OBJECT(popup), "accessible-value");
    g_signal_emit_by_name(popup, "selection-changed");
    // This signal belongs to ATK's value interface, so it is sent only when the object has that
    // interface.
    if (ATK_IS_VALUE(popup)) {
        g_signal_emit_by_name(popup, "value-changed", static_cast<double>(now.first),
                              now.second.c_str());
    }
}

// Call it once the child is in its embedder's list, since the index is looked up there. Decorative
// children have index -1 and are not announced.
void announceChildAdded(Control& child) {
    ControlRef embedder = child.internals().embedder.lock();
    int index = accessibleIndex(child);
    if (!embedder || index < 0 || child.internals().widget == nullptr) {
        return;
    }
    // Parent, role and name are written first, so a listener that asks about the new child gets
    // its real values.
    syncAccessibility(child);
    if (AtkObject* parent = outerAccessible(*embedder)) {
        g_signal_emit_by_name(parent, "children-changed::add", static_cast<guint>(index),
                              outerAccessible(child));
    }
}

// The index has to be taken with accessibleIndex() before the child leaves the embedder;
// afterwards it cannot be found any more. A negative index means the child was not in the
// accessible tree, and nothing is sent.
void announceChildRemoved(Control& embedder, Control& child, int index) {
    if (index < 0 || child.internals().widget == nullptr) {
        return;
    }
    if (AtkObject* parent = outerAccessible(embedder)) {
        g_signal_emit_by_name(parent, "children-changed::remove", static_cast<guint>(index),
                              outerAccessible(child));
    }
}

// The control remembers its label and the label lists its controls, both through weak references,
// so neither keeps the other alive.
void linkLabel(Control& control, Control& label) {
    auto& state = control.internals();
    if (state.label.lock().get() == &label) {
        return;
    }
    // A control has one label at a time, and the old label must drop it from its list before the
    // new link is stored.
    unlinkLabel(control);
    state.label = std::static_pointer_cast<Control>(label.shared_from_this());
    label.internals().labelled.push_back(
        std::static_pointer_cast<Control>(control.shared_from_this()));
    relateLabel(control, label, true);
    syncAccessibility(control);
}

// The link is cleared before the sync at the end, so the name is worked out without the label. If
// the label object is already gone, there is no relation or list left to tidy.
void unlinkLabel(Control& control) {
    auto& state = control.internals();
    ControlRef label = state.label.lock();
    state.label.reset();
    if (!label) {
        return;
    }
    relateLabel(control, *label, false);
    auto& list = label->internals().labelled;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<Control>& each) {
                                  ControlRef named = each.lock();
                                  // Entries whose control no longer exists are swept out along
                                  // with this one.
                                  return !named || named.get() == &control;
                              }),
               list.end());
    syncAccessibility(control);
}

void releaseAccessibility(Control& control) {
    unlinkLabel(control); // its own sync does nothing: the control is disposed
    // Moved out first, because each unlinkLabel() below erases from this control's list and would
    // upset a loop running over it.
    std::vector<std::weak_ptr<Control>> labelled = std::move(control.internals().labelled);
    control.internals().labelled.clear();
    for (const auto& weak : labelled) {
        if (ControlRef named = weak.lock()) {
            // Each control that was labelled by this one falls back to the name it has by itself.
            unlinkLabel(*named);
        }
    }
}

// The window's counterpart of syncAccessibility(). It does nothing for a disposed window or before
// a GTK window is attached.
void syncWindowAccessibility(Window& window) {
    auto& state = window.internals();
    if (state.gtkWindow == nullptr || state.disposed) {
        return;
    }
    AtkObject* object = gtk_widget_get_accessible(state.gtkWindow);
    AccessibleRole role = state.accessibleRole;
    if (role == AccessibleRole::Automatic) {
        // Only an alert sheet is an alert and only a document is a frame; both modal classes and
        // the plain sheet are dialogs.
        role = state.windowClass == WindowClass::SheetAlert ? AccessibleRole::Alert
               : state.windowClass == WindowClass::Document ? AccessibleRole::Frame
                                                            : AccessibleRole::Dialog;
    }
    writeRole(object, atkRoleOf(role));
    std::string name = utf8Of(state.accessibleName);
    // A name set explicitly wins over the title, which is why setTitle() calls this function.
    writeName(object, name.empty() ? utf8Of(state.title) : name);
}

} // namespace platform
