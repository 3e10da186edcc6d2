/*
 * Keeps the items of a control's pop-up menu in step with a GtkMenu. MenuState holds the menu
 * widget and the list of items, whose numbers are their positions counted from 1. The menu is
 * either created empty and filled with appendItem, or taken from an existing GtkMenu by
 * adoptGtkMenu. A choice, from GTK's "activate" signal or from code, passes through
 * chooseMenuItem, which sets the control's value to the item number and then sends a hit.
 */
#include "platform/toolkit/Menu.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlBehaviour.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/ToolkitWidgets.h"
#include "platform/toolkit/gtk/WindowState.h"

namespace platform {

namespace {

// The key under which a menu widget carries the pointer to its MenuState, so that menuOfItem can
// get from a bare item widget back to its Menu.
constexpr const char* kMenuKey = "kzo-menu";

// How long a menu waits for another program's grab to end: 50 attempts 10 ms apart.
constexpr int kMenuGrabAttempts = 50;
constexpr gulong kMenuGrabRetryMicroseconds = 10000;

// Pops the menu up over button. GTK wants the event that opened a menu; a click
// that came from a key or an input call has none, so one is made.
void popupAtButton(GtkWidget* menu, GtkWidget* button) {
    // GTK hands out a copy of the event, so the real one and the made one are both freed at the
    // end.
    GdkEvent* trigger = gtk_get_current_event();
    if (trigger == nullptr) {
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        // gdk_event_free drops a reference to the event's window, so the made event needs one of
        // its own; without it the button's window would lose a reference it still needs.
        trigger->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(button)));
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.button = 1;
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(button));
        gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
    }
    gtk_menu_popup_at_widget(GTK_MENU(menu), button, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                             trigger);
    gdk_event_free(trigger);
}

bool validItem(const MenuState& state, int item) {
    return item >= 1 && item <= static_cast<int>(state.items.size());
}

// Searched on each use instead of being stored with the widget, since deleting an item renumbers
// those after it: without item 2, the former item 3 is 2. Answers 0, which is no valid number, for
// a widget not in the list.
int itemNumberOf(const MenuState& state, GtkWidget* widget) {
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        if (state.items[i].widget == widget) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void onItemActivate(GtkMenuItem* widget, gpointer data) {
    auto* state = static_cast<MenuState*>(data);
    if (state->owner->isDisposed()) {
        return;
    }
    int number = itemNumberOf(*state, GTK_WIDGET(widget));
    if (number != 0) {
        chooseMenuItem(*state->owner->menu(), number);
    }
}

// GTK can close the menu by itself, for instance on Escape or a click outside; this keeps isOpen
// correct then.
void onDeactivate(GtkMenuShell*, gpointer data) {
    static_cast<MenuState*>(data)->open = false;
}

// The tooltip is the item's accessible description: it tells why a greyed item is
// greyed. Written from the start, so that ATK announces every later change.
void describeItem(const MenuItemState& item) {
    writeDescription(gtk_widget_get_accessible(item.widget),
                     item.tooltip ? item.tooltip->utf8() : std::string());
}

void connectItem(MenuState& state, GtkWidget* item) {
    g_signal_connect(item, "activate", G_CALLBACK(onItemActivate), &state);
    gtk_widget_show(item);
}

void attach(MenuState& state) {
    g_signal_connect(state.menu, "deactivate", G_CALLBACK(onDeactivate), &state);
    GtkWidget* button = controlWidget(*state.owner);
    // GTK refuses to attach a menu that is attached already, so a menu that belongs to this button
    // is left alone.
    if (button != nullptr && gtk_menu_get_attach_widget(GTK_MENU(state.menu)) != button) {
        gtk_menu_attach_to_widget(GTK_MENU(state.menu), button, nullptr);
    }
}

// The pop-up shows the chosen item's text, which may just have changed.
void refreshOwner(MenuState& state) {
    syncValue(*state.owner);
}

} // namespace

Menu::Menu(Control& owner) : mState(std::make_unique<MenuState>()) {
    mState->owner = &owner;
    // A new GtkMenu has a floating reference; sinking it makes this object an owner, which the
    // destructor's unref pays back.
    mState->menu = GTK_WIDGET(g_object_ref_sink(gtk_menu_new()));
    g_object_set_data(G_OBJECT(mState->menu), kMenuKey, mState.get());
    attach(*mState);
}

Menu::~Menu() {
    if (mState->menu != nullptr) {
        // Other holders may keep the widgets alive after the unref, and their signals would then
        // reach a freed state. So the menu's and the items' handlers go first.
        g_signal_handlers_disconnect_by_data(mState->menu, mState.get());
        for (auto& item : mState->items) {
            g_signal_handlers_disconnect_by_data(item.widget, mState.get());
        }
        g_object_unref(mState->menu);
    }
}

// Replaces the current menu and its items with those of gtkMenu. The old menu's handlers are
// disconnected before it is destroyed, so that its closing cannot call back into the state.
void adoptGtkMenu(Menu& menu, GtkWidget* gtkMenu) {
    auto& state = menu.internals();
    if (state.menu != nullptr) {
        g_signal_handlers_disconnect_by_data(state.menu, &state);
        gtk_menu_detach(GTK_MENU(state.menu));
        gtk_widget_destroy(state.menu);
        g_object_unref(state.menu);
    }
    state.items.clear();
    state.menu = GTK_WIDGET(g_object_ref(gtkMenu));
    g_object_set_data(G_OBJECT(gtkMenu), kMenuKey, &state);
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtkMenu));
    for (GList* it = children; it != nullptr; it = it->next) {
        // Separators get no number: an item, a separator and an item become numbers 1 and 2.
        if (!GTK_IS_MENU_ITEM(it->data) || GTK_IS_SEPARATOR_MENU_ITEM(it->data)) {
            continue;
        }
        GtkWidget* widget = GTK_WIDGET(it->data);
        MenuItemState item;
        item.widget = widget;
        const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(widget));
        item.text = String::fromUtf8(label != nullptr ? label : "");
        if (!item.text) {
            item.text = String::create();
        }
        gchar* tooltip = gtk_widget_get_tooltip_text(widget);
        // An empty tooltip is treated as none, so itemTooltip answers null for it, as it does
        // after setItemTooltip with an empty text.
        if (tooltip != nullptr && *tooltip != '\0') {
            item.tooltip = String::fromUtf8(tooltip);
        }
        g_free(tooltip);
        item.enabled = gtk_widget_get_sensitive(widget);
        connectItem(state, widget);
        describeItem(item);
        state.items.push_back(std::move(item));
    }
    g_list_free(children);
    attach(state);
}

bool isAdoptedMenu(GtkWidget* gtkMenu) {
    return g_object_get_data(G_OBJECT(gtkMenu), kMenuKey) != nullptr;
}

// Writes number only on success. When the parent carries no state, found is 0 and the test below
// returns before state is used.
Menu* menuOfItem(GtkWidget* item, int* number) {
    GtkWidget* parent = gtk_widget_get_parent(item);
    auto* state = parent != nullptr
                      ? static_cast<MenuState*>(g_object_get_data(G_OBJECT(parent), kMenuKey))
                      : nullptr;
    int found = state != nullptr ? itemNumberOf(*state, item) : 0;
    if (found == 0 || state->owner->isDisposed()) {
        return nullptr;
    }
    *number = found;
    return state->owner->menu();
}

// The shared gate for user and code: the item must exist and be enabled, the control must not be
// disposed, and its window and the control itself must be taking input.
bool canChooseMenuItem(const Menu& menu, int item) {
    const auto& state = menu.internals();
    Control& control = *state.owner;
    if (!validItem(state, item) || !state.items[item - 1].enabled || control.isDisposed()) {
        return false; // a disabled item is never chosen
    }
    WindowRef window = control.owner();
    return window && windowTakesInput(*window) && control.acceptsInput();
}

bool chooseMenuItem(Menu& menu, int item) {
    if (!canChooseMenuItem(menu, item)) {
        return false;
    }
    Control& control = *menu.internals().owner;
    // Setting the value and sending the hit can run handlers that release the control, so a
    // reference is held until the end.
    ControlRef keep = std::static_pointer_cast<Control>(control.shared_from_this());
    control.setValue(item);
    // A handler of the value change may have disposed of the control; the hit is then left out,
    // but the choice still counts as made.
    if (!control.isDisposed()) {
        sendHit(control, kControlPartMenu);
    }
    return true;
}

void openMenu(Menu& menu) {
    auto& state = menu.internals();
    if (state.menu == nullptr) {
        return;
    }
    // Set before the checks below, so the menu counts as open even when there is no mapped button
    // to show it over.
    state.open = true;
    GtkWidget* button = controlWidget(*state.owner);
    if (button == nullptr || !gtk_widget_get_mapped(button)) {
        return; // nothing to pop up over; the choice can still be made
    }
    // GTK shows a menu only with the X server's pointer and keyboard grab, and
    // gives up when another program holds one (its own menu open a moment). The
    // menu is then asked for again for a short while, so that a key that opened it
    // is not lost and the arrows that follow reach it.
    for (int attempt = 0; attempt < kMenuGrabAttempts; ++attempt) {
        // The first attempt does not wait, so at most 49 pauses of 10 ms, about half a second,
        // pass here. The thread sleeps during them and handles no events.
        if (attempt > 0) {
            g_usleep(kMenuGrabRetryMicroseconds);
        }
        popupAtButton(state.menu, button);
        if (gtk_widget_get_visible(state.menu)) {
            break;
        }
    }
    // It opens on the chosen item, so that the arrows move on from there.
    GtkWidget* chosen = menuItemWidget(menu, state.owner->value());
    // With a value of 0 or one beyond the last item there is no widget, and the menu opens with
    // nothing selected.
    if (chosen != nullptr && gtk_widget_is_sensitive(chosen)) {
        gtk_menu_shell_select_item(GTK_MENU_SHELL(state.menu), chosen);
    }
}

void closeMenu(Menu& menu) {
    auto& state = menu.internals();
    if (state.menu != nullptr && gtk_widget_get_visible(state.menu)) {
        gtk_menu_popdown(GTK_MENU(state.menu));
    }
    // Cleared directly as well, which covers a menu that was marked open without ever being shown.
    state.open = false;
}

GtkWidget* menuItemWidget(const Menu& menu, int item) {
    const auto& state = menu.internals();
    return validItem(state, item) ? state.items[item - 1].widget : nullptr;
}

int Menu::itemCount() const {
    return static_cast<int>(mState->items.size());
}

int Menu::appendItem(const String& text) {
    auto& state = *mState;
    if (state.menu == nullptr || state.owner->isDisposed()) {
        return kWindowDisposed;
    }
    MenuItemState item;
    item.text = String::create(text.utf16());
    // Created through the toolkit's own item type with its label set at construction. The item
    // joins at the end, so existing numbers do not change.
    item.widget =
        GTK_WIDGET(g_object_new(menuItemWidgetType(), "label", text.utf8().c_str(), nullptr));
    gtk_menu_shell_append(GTK_MENU_SHELL(state.menu), item.widget);
    connectItem(state, item.widget);
    describeItem(item);
    state.items.push_back(std::move(item));
    refreshOwner(state);
    return kToolkitOk;
}

int Menu::setItemText(int item, const String& text) {
    auto& state = *mState;
    if (!validItem(state, item)) {
        return kMenuItemNotFound;
    }
    auto& entry = state.items[item - 1];
    entry.text = String::create(text.utf16());
    gtk_menu_item_set_label(GTK_MENU_ITEM(entry.widget), text.utf8().c_str());
    refreshOwner(state);
    return kToolkitOk;
}

StringRef Menu::itemText(int item) const {
    return validItem(*mState, item) ? mState->items[item - 1].text : nullptr;
}

// Items after the deleted one move down by one number. The control's value is not adjusted here;
// it is only synchronised again, so the same number may now mean another item.
int Menu::deleteItem(int item) {
    auto& state = *mState;
    if (!validItem(state, item)) {
        return kMenuItemNotFound;
    }
    GtkWidget* widget = state.items[item - 1].widget;
    g_signal_handlers_disconnect_by_data(widget, &state);
    gtk_widget_destroy(widget);
    state.items.erase(state.items.begin() + (item - 1));
    refreshOwner(state);
    return kToolkitOk;
}

void Menu::deleteAllItems() {
    // Goes from the last item to the first, so no remaining item is renumbered on the way.
    while (itemCount() > 0) {
        deleteItem(itemCount());
    }
}

// The flag and the widget's sensitivity are set together: the flag decides in canChooseMenuItem,
// while the sensitivity greys the item and stops GTK from activating it.
int Menu::setItemEnabled(int item, bool enabled) {
    auto& state = *mState;
    if (!validItem(state, item)) {
        return kMenuItemNotFound;
    }
    state.items[item - 1].enabled = enabled;
    gtk_widget_set_sensitive(state.items[item - 1].widget, enabled);
    return kToolkitOk;
}

int Menu::enableItem(int item) {
    return setItemEnabled(item, true);
}
int Menu::disableItem(int item) {
    return setItemEnabled(item, false);
}

void Menu::disableAllItems() {
    for (int item = 1; item <= itemCount(); ++item) {
        setItemEnabled(item, false);
    }
}

bool Menu::isItemEnabled(int item) const {
    return validItem(*mState, item) && mState->items[item - 1].enabled;
}

int Menu::setItemTooltip(int item, const StringRef& tooltip) {
    auto& state = *mState;
    if (!validItem(state, item)) {
        return kMenuItemNotFound;
    }
    auto& entry = state.items[item - 1];
    // An empty text counts as no tooltip. The null that results also clears the GTK tooltip, and
    // describeItem then writes an empty description.
    entry.tooltip = tooltip && !tooltip->empty() ? String::create(tooltip->utf16()) : nullptr;
    gtk_widget_set_tooltip_text(entry.widget,
                                entry.tooltip ? entry.tooltip->utf8().c_str() : nullptr);
    describeItem(entry);
    return kToolkitOk;
}

StringRef Menu::itemTooltip(int item) const {
    return validItem(*mState, item) ? mState->items[item - 1].tooltip : nullptr;
}

int Menu::width() const {
    if (mState->menu == nullptr) {
        return 0;
    }
    // GTK measures a hidden widget as 0 wide; a closed menu is measured as shown.
    GtkWidget* menu = mState->menu;
    bool hidden = !gtk_widget_get_visible(menu);
    // Made visible just for the measurement and hidden again afterwards; a menu that is already
    // showing is left untouched.
    if (hidden) {
        gtk_widget_set_visible(menu, TRUE);
    }
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_width(menu, &minimum, &natural);
    if (hidden) {
        gtk_widget_set_visible(menu, FALSE);
    }
    return natural;
}

bool Menu::isOpen() const {
    return mState->open;
}

Control& Menu::control() const {
    return *mState->owner;
}

} // namespace platform
