/*
 * Gives the toolkit's widgets their ATK face by deriving from GTK's accessible classes and
 * overriding what differs. A query turns the accessible object back into its control or menu and
 * reads the state there, so no copy is kept that could go stale. An action is checked at once,
 * answered TRUE or FALSE, and queued for the next loop turn, where the control is looked at
 * afresh. Clicks go through clickLater or popupPress to clickAsUser; choices made by selection,
 * value or menu item meet in chooseLater. Types are registered by GObject macros, and the
 * functions at the end hand them out.
 */
#include "platform/toolkit/gtk/ControlAccessibles.h"

#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlBehaviour.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/NextTurn.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <cmath>
#include <functional>
#include <memory>

namespace platform {

namespace {

// Finds the live control behind an accessible object. An assistive technology can hold the object
// longer than its widget lives, and GTK then reports a null widget; a disposed control is treated
// the same way, so callers need just one null test.
Control* controlOfAccessible(gpointer object) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    Control* control = widget != nullptr ? controlOfWidget(widget) : nullptr;
    return control != nullptr && !control->isDisposed() ? control : nullptr;
}

// Runs action on the next loop turn, outside the request of the assistive
// technology: a modal loop the action opens must not hold up the request's reply.
void runLater(Control& control, std::function<void(Control&)> action) {
    runOnNextTurn(control, std::move(action));
}

// A click as the user makes it: through GTK's "clicked", so everything a real
// click does follows (a check box toggles, a pop-up opens its menu).
void clickAsUser(Control& control) {
    // Tested again although the request was accepted earlier: a loop turn has passed, and the
    // control may have been hidden or disabled meanwhile.
    if (controlTakesInput(control)) {
        gtk_button_clicked(GTK_BUTTON(controlWidget(control)));
    }
}

// Index 0 is the one action offered. TRUE means only that the click is queued; clickAsUser may
// still drop it when its turn comes.
gboolean clickLater(AtkAction* action, gint index) {
    Control* control = controlOfAccessible(action);
    if (index != 0 || control == nullptr || !controlTakesInput(*control)) {
        return FALSE;
    }
    runLater(*control, clickAsUser);
    return TRUE;
}

// Chooses item of the pop-up's menu on the next loop turn as a user does: the
// menu is opened first (a click, whose handlers may grey items that conflict
// with what changed since the menu was last open), then the item is chosen if it
// is still enabled, and the menu is closed.
gboolean chooseLater(Control& popup, int item) {
    Menu* menu = popup.menu();
    // Refuses what can be seen to fail now, so that the caller gets FALSE at once instead of a
    // TRUE with no effect. The item number counts from 1.
    if (menu == nullptr || !canChooseMenuItem(*menu, item) || !controlTakesInput(popup)) {
        return FALSE;
    }
    // Captures the item's number and no Menu pointer, since the menu can be replaced or go away
    // before the next turn; it is read again from the control there.
    runLater(popup, [item](Control& control) {
        Menu* menu = control.menu();
        if (menu != nullptr && !menu->isOpen()) {
            clickAsUser(control);
            // The click runs handlers that may dispose the control or change its menu, so the
            // pointer read before it must not be used any further.
            menu = control.isDisposed() ? nullptr : control.menu();
        }
        if (menu == nullptr) {
            return;
        }
        // Covers both a menu that was open beforehand and one the click has just opened. It is
        // closed before the choice, so handlers of the choice don't run under an open menu.
        if (menu->isOpen()) {
            closeMenu(*menu);
        }
        chooseMenuItem(*menu, item); // refuses an item the click greyed
    });
    return TRUE;
}

// --- Panes and group boxes -------------------------------------------------------

gint embedderChildCount(AtkObject* object) {
    Control* control = controlOfAccessible(object);
    return control != nullptr ? static_cast<gint>(accessibleChildren(*control).size()) : 0;
}

// Follows ATK's ref_child contract: the result carries a reference that the caller releases, and
// null means no such child.
AtkObject* embedderChild(AtkObject* object, gint index) {
    Control* control = controlOfAccessible(object);
    if (control == nullptr) {
        return nullptr;
    }
    // The list is built anew for each request, as is the one embedderChildCount measures. An index
    // taken from an earlier count may therefore be out of range by now, which the next test
    // catches.
    std::vector<Control*> children = accessibleChildren(*control);
    if (index < 0 || index >= static_cast<gint>(children.size())) {
        return nullptr;
    }
    AtkObject* child = outerAccessible(*children[static_cast<std::size_t>(index)]);
    if (child == nullptr) {
        return nullptr;
    }
    // Points the child back at this embedder, so that walking up from the child agrees with
    // walking down to it. Left to GTK, the parent would follow the widget tree, which doesn't show
    // the embedding.
    if (child->accessible_parent != object) {
        atk_object_set_parent(child, object);
    }
    return ATK_OBJECT(g_object_ref(child));
}

// An accessible class must derive from the one of its widget's parent class, so
// each embedder's derives from its GTK class's: the pane's and the group box's from
// GTK's containers (whose own announcements of GTK children are switched off), the
// drawing pane's from GTK's widgets.
void initEmbedderClass(AtkObjectClass* object) {
    object->get_n_children = embedderChildCount;
    object->ref_child = embedderChild;
}

// GTK's hooks would announce widgets by their place in the GTK container, while the indexes given
// out here count accessible children in embedding order; a listener would mix up the two.
void initEmbedderContainerClass(GtkContainerAccessibleClass* container) {
    container->add_gtk = nullptr;
    container->remove_gtk = nullptr;
    initEmbedderClass(ATK_OBJECT_CLASS(container));
}

// The parent struct must stay the first member in this and the other instance and class structs:
// GObject casts between a type and its parent by address alone.
struct KzoPaneAccessible {
    GtkContainerAccessible parent;
};
struct KzoPaneAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};
// Defines kzo_pane_accessible_get_type, which registers the type on its first call, and declares
// the class and instance init functions that follow. Their names must match the macro's second
// argument.
G_DEFINE_TYPE(KzoPaneAccessible, kzo_pane_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)
void kzo_pane_accessible_class_init(KzoPaneAccessibleClass* klass) {
    initEmbedderContainerClass(GTK_CONTAINER_ACCESSIBLE_CLASS(klass));
}
void kzo_pane_accessible_init(KzoPaneAccessible*) {}

struct KzoGroupBoxAccessible {
    GtkFrameAccessible parent;
};
struct KzoGroupBoxAccessibleClass {
    GtkFrameAccessibleClass parent_class;
};
G_DEFINE_TYPE(KzoGroupBoxAccessible, kzo_group_box_accessible, GTK_TYPE_FRAME_ACCESSIBLE)
void kzo_group_box_accessible_class_init(KzoGroupBoxAccessibleClass* klass) {
    initEmbedderContainerClass(GTK_CONTAINER_ACCESSIBLE_CLASS(klass));
}
void kzo_group_box_accessible_init(KzoGroupBoxAccessible*) {}

// Derived from the plain widget accessible, which has no add and remove hooks to clear, so its
// class init calls initEmbedderClass directly.
struct KzoDrawingPaneAccessible {
    GtkWidgetAccessible parent;
};
struct KzoDrawingPaneAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};
G_DEFINE_TYPE(KzoDrawingPaneAccessible, kzo_drawing_pane_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
void kzo_drawing_pane_accessible_class_init(KzoDrawingPaneAccessibleClass* klass) {
    initEmbedderClass(ATK_OBJECT_CLASS(klass));
}
void kzo_drawing_pane_accessible_init(KzoDrawingPaneAccessible*) {}

// --- Push buttons and check boxes --------------------------------------------------

void laterClickActionInit(AtkActionIface* iface) {
    // Replaces a single entry. GObject starts a re-implemented interface from a copy of the parent
    // type's table, so the action's count, name and description are still GTK's.
    iface->do_action = clickLater;
}

struct KzoPushButtonAccessible {
    GtkButtonAccessible parent;
};
struct KzoPushButtonAccessibleClass {
    GtkButtonAccessibleClass parent_class;
};

struct KzoCheckBoxAccessible {
    GtkToggleButtonAccessible parent;
};
struct KzoCheckBoxAccessibleClass {
    GtkToggleButtonAccessibleClass parent_class;
};

// Naming ATK_TYPE_ACTION again gives this type a table of its own; writing into the inherited one
// would change GTK's other buttons too.
G_DEFINE_TYPE_WITH_CODE(KzoPushButtonAccessible, kzo_push_button_accessible,
                        GTK_TYPE_BUTTON_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, laterClickActionInit))
void kzo_push_button_accessible_class_init(KzoPushButtonAccessibleClass*) {}
void kzo_push_button_accessible_init(KzoPushButtonAccessible*) {}

// Builds on the toggle button's accessible, so GTK goes on reporting the checked state and just
// the click is rerouted.
G_DEFINE_TYPE_WITH_CODE(KzoCheckBoxAccessible, kzo_check_box_accessible,
                        GTK_TYPE_TOGGLE_BUTTON_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, laterClickActionInit))
void kzo_check_box_accessible_class_init(KzoCheckBoxAccessibleClass*) {}
void kzo_check_box_accessible_init(KzoCheckBoxAccessible*) {}

// --- Pop-up buttons ---------------------------------------------------------------

Menu* menuOfAccessible(gpointer object) {
    Control* control = controlOfAccessible(object);
    return control != nullptr ? control->menu() : nullptr;
}

// Returns a borrowed pointer, as gtk_widget_get_accessible does; popupChild adds the reference
// that ATK expects. The parent is set here because a GTK menu isn't a child widget of its button.
AtkObject* menuAccessible(AtkObject* popup) {
    Menu* menu = menuOfAccessible(popup);
    GtkWidget* widget = menu != nullptr ? menu->internals().menu : nullptr;
    if (widget == nullptr) {
        return nullptr;
    }
    AtkObject* child = gtk_widget_get_accessible(widget);
    if (child->accessible_parent != popup) {
        atk_object_set_parent(child, popup);
    }
    return child;
}

// The chosen item's number, or 0 when the value names no item.
int chosenItem(gpointer object) {
    Control* control = controlOfAccessible(object);
    Menu* menu = control != nullptr ? control->menu() : nullptr;
    // Items count from 1, which leaves 0 free to mean none. With three items, a value of 2 gives
    // 2, while 0 or 4 gives 0.
    if (menu == nullptr || control->value() < 1 || control->value() > menu->itemCount()) {
        return 0;
    }
    return control->value();
}

gint popupChildCount(AtkObject* object) {
    return menuOfAccessible(object) != nullptr ? 1 : 0;
}

AtkObject* popupChild(AtkObject* object, gint index) {
    AtkObject* child = index == 0 ? menuAccessible(object) : nullptr;
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gboolean popupPress(AtkAction* action, gint index) {
    Control* control = controlOfAccessible(action);
    if (index != 0 || control == nullptr || !controlTakesInput(*control)) {
        return FALSE;
    }
    // Whether to open or close is decided when the action runs, not when it is asked for, because
    // the user may have opened or closed the menu in between.
    runLater(*control, [](Control& popup) {
        Menu* menu = popup.menu();
        if (menu != nullptr && menu->isOpen()) {
            closeMenu(*menu);
        } else {
            clickAsUser(popup);
        }
    });
    return TRUE;
}

const gchar* popupActionName(AtkAction*, gint index) {
    return index == 0 ? "press" : nullptr;
}

const gchar* popupActionDescription(AtkAction*, gint index) {
    return index == 0 ? "Opens or closes the menu" : nullptr;
}

void popupActionInit(AtkActionIface* iface) {
    iface->do_action = popupPress;
    iface->get_name = popupActionName;
    iface->get_localized_name = popupActionName;
    iface->get_description = popupActionDescription;
}

// Selection: the indexes are those of the menu's items, from 0 (as GTK's combo
// boxes count them).
gboolean popupAddSelection(AtkSelection* selection, gint index) {
    // Turns ATK's index into an item number: index 0 asks for item 1. chooseLater does the
    // remaining checks.
    Control* control = controlOfAccessible(selection);
    return control != nullptr ? chooseLater(*control, index + 1) : FALSE;
}

gboolean popupRefuse(AtkSelection*) {
    return FALSE; // a pop-up always shows one item
}

gboolean popupRemoveSelection(AtkSelection*, gint) {
    return FALSE;
}

AtkObject* popupRefSelection(AtkSelection* selection, gint index) {
    Menu* menu = menuOfAccessible(selection);
    int item = chosenItem(selection);
    // The index here counts the selected items, not the menu's, and there is at most one, so only
    // 0 can succeed.
    if (index != 0 || item == 0 || menu == nullptr) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(menuItemWidget(*menu, item))));
}

gint popupSelectionCount(AtkSelection* selection) {
    return chosenItem(selection) != 0 ? 1 : 0;
}

gboolean popupIsChildSelected(AtkSelection* selection, gint index) {
    int item = chosenItem(selection);
    // With a value of 2, index 1 is selected. Without the test for 0, index -1 would match a
    // pop-up that has no chosen item.
    return item != 0 && item == index + 1;
}

void popupSelectionInit(AtkSelectionIface* iface) {
    iface->add_selection = popupAddSelection;
    iface->clear_selection = popupRefuse;
    iface->select_all_selection = popupRefuse;
    iface->remove_selection = popupRemoveSelection;
    iface->ref_selection = popupRefSelection;
    iface->get_selection_count = popupSelectionCount;
    iface->is_child_selected = popupIsChildSelected;
}

// Value: the chosen item's number and text.
void popupValueAndText(AtkValue* value, gdouble* number, gchar** text) {
    Control* control = controlOfAccessible(value);
    Menu* menu = control != nullptr ? control->menu() : nullptr;
    // A caller that wants only the number or only the text passes null for the other, so each is
    // tested before it is written.
    if (number != nullptr) {
        *number = control != nullptr ? control->value() : 0;
    }
    if (text != nullptr) {
        // The text is a new copy that the caller frees, and is empty rather than null when there
        // is no item.
        StringRef item = menu != nullptr ? menu->itemText(control->value()) : nullptr;
        *text = g_strdup(item ? item->utf8().c_str() : "");
    }
}

AtkRange* popupRange(AtkValue* value) {
    Menu* menu = menuOfAccessible(value);
    int count = menu != nullptr ? menu->itemCount() : 0;
    // Five items give 1 to 5; an empty or absent menu gives 0 to 0, so the lower bound never
    // exceeds the upper. The caller owns the range.
    return atk_range_new(count > 0 ? 1 : 0, count, nullptr);
}

gdouble popupIncrement(AtkValue*) {
    return 1;
}

void popupSetValue(AtkValue* value, gdouble number) {
    if (Control* control = controlOfAccessible(value)) {
        // Rounds to the nearest item, so 2.6 asks for item 3. ATK's set_value has no result, so a
        // refusal goes unreported.
        chooseLater(*control, static_cast<int>(std::lround(number)));
    }
}

void popupValueInit(AtkValueIface* iface) {
    iface->get_value_and_text = popupValueAndText;
    iface->get_range = popupRange;
    iface->get_increment = popupIncrement;
    iface->set_value = popupSetValue;
}

struct KzoPopupAccessible {
    GtkButtonAccessible parent;
};
struct KzoPopupAccessibleClass {
    GtkButtonAccessibleClass parent_class;
};

// Action replaces the table inherited from GTK's button accessible; Selection and Value are
// interfaces that class doesn't have and are added here.
G_DEFINE_TYPE_WITH_CODE(KzoPopupAccessible, kzo_popup_accessible, GTK_TYPE_BUTTON_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, popupActionInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, popupSelectionInit)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, popupValueInit))

void popupInitialize(AtkObject* object, gpointer data) {
    // GTK's initialize must run first: it sets the push button role, which would otherwise
    // overwrite the combo box role.
    ATK_OBJECT_CLASS(kzo_popup_accessible_parent_class)->initialize(object, data);
    object->role = ATK_ROLE_COMBO_BOX;
}

void kzo_popup_accessible_class_init(KzoPopupAccessibleClass* klass) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->initialize = popupInitialize;
    object->get_n_children = popupChildCount;
    object->ref_child = popupChild;
}
void kzo_popup_accessible_init(KzoPopupAccessible*) {}

// --- Menu items -------------------------------------------------------------------

gboolean itemClick(AtkAction* action, gint index) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    int number = 0;
    Menu* menu = widget != nullptr ? menuOfItem(widget, &number) : nullptr;
    if (index != 0 || menu == nullptr) {
        return FALSE;
    }
    // Goes by the item's number and the pop-up that owns the menu, so nothing of the item's widget
    // is needed once the action runs.
    return chooseLater(menu->control(), number);
}

void itemActionInit(AtkActionIface* iface) {
    iface->do_action = itemClick;
}

struct KzoMenuItemAccessible {
    GtkMenuItemAccessible parent;
};
struct KzoMenuItemAccessibleClass {
    GtkMenuItemAccessibleClass parent_class;
};

G_DEFINE_TYPE_WITH_CODE(KzoMenuItemAccessible, kzo_menu_item_accessible,
                        GTK_TYPE_MENU_ITEM_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, itemActionInit))

// The chosen item is SELECTED among the SELECTABLE items.
AtkStateSet* itemStates(AtkObject* object) {
    // The parent class returns a set that the caller owns, so states are added in place and the
    // same reference is passed on.
    AtkStateSet* states =
        ATK_OBJECT_CLASS(kzo_menu_item_accessible_parent_class)->ref_state_set(object);
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    int number = 0;
    Menu* menu = widget != nullptr ? menuOfItem(widget, &number) : nullptr;
    // An item whose widget is gone, or that belongs to no menu of the toolkit, keeps just the
    // states GTK gave it.
    if (menu != nullptr && states != nullptr) {
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
        if (menu->control().value() == number) {
            atk_state_set_add_state(states, ATK_STATE_SELECTED);
        }
    }
    return states;
}

void kzo_menu_item_accessible_class_init(KzoMenuItemAccessibleClass* klass) {
    ATK_OBJECT_CLASS(klass)->ref_state_set = itemStates;
}
void kzo_menu_item_accessible_init(KzoMenuItemAccessible*) {}

} // namespace

// The classes above are local to this source, so these functions are how other code reaches them.
// The first call registers the type and later calls return the same GType.
GType paneAccessibleType() {
    return kzo_pane_accessible_get_type();
}
GType groupBoxAccessibleType() {
    return kzo_group_box_accessible_get_type();
}
GType drawingPaneAccessibleType() {
    return kzo_drawing_pane_accessible_get_type();
}
GType pushButtonAccessibleType() {
    return kzo_push_button_accessible_get_type();
}
GType popupAccessibleType() {
    return kzo_popup_accessible_get_type();
}
GType checkBoxAccessibleType() {
    return kzo_check_box_accessible_get_type();
}
GType menuItemAccessibleType() {
    return kzo_menu_item_accessible_get_type();
}

} // namespace platform
