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

// Opens the menu under its pop-up button (the default handling of a click).
void openMenu(Menu& menu);

// Closes an open menu without a choice.
void closeMenu(Menu& menu);

// The GtkMenuItem of item (from 1), or null.
GtkWidget* menuItemWidget(const Menu& menu, int item);

} // namespace platform
