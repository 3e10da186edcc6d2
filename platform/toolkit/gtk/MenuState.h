#pragma once

#include "platform/toolkit/Menu.h"

#include <gtk/gtk.h>

#include <vector>

namespace platform {

struct MenuItemState {
    GtkWidget* widget = nullptr;
    StringRef text;
    StringRef tooltip;
    bool enabled = true;
};

struct MenuState {
    Control* owner = nullptr;
    GtkWidget* menu = nullptr; // a reference is held
    std::vector<MenuItemState> items;
    bool open = false;
};

// Takes over a GtkMenu made by an interface file: its GtkMenuItems become the items.
void adoptGtkMenu(Menu& menu, GtkWidget* gtkMenu);

// Whether a GtkMenu belongs to a pop-up button of ours.
bool isAdoptedMenu(GtkWidget* gtkMenu);

// The menu a GtkMenuItem of ours belongs to, with the item's number in *number;
// null for another widget.
Menu* menuOfItem(GtkWidget* item, int* number);

// Whether a user could choose item now: it exists and is enabled, and the pop-up
// and its window take input.
bool canChooseMenuItem(const Menu& menu, int item);

// A user's choice of item (a click on it, or an assistive technology's): when it
// can be chosen, the pop-up's value becomes its number and the hit (part
// kControlPartMenu) is sent. Answers whether it was chosen.
bool chooseMenuItem(Menu& menu, int item);

// Opens the menu under its pop-up button (the default handling of a click).
void openMenu(Menu& menu);

// Closes an open menu without a choice.
void closeMenu(Menu& menu);

// The GtkMenuItem of item (from 1), or null.
GtkWidget* menuItemWidget(const Menu& menu, int item);

} // namespace platform
