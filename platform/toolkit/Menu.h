#pragma once

// A pop-up button's menu: items numbered from 1, each with a text, an enabled
// state and a tooltip. The pop-up's value is the chosen item's number; the
// control shows that item's text (an empty title when no item has the number).
// A disabled item cannot be chosen, by the user or through the input calls.
// The menu belongs to its control and goes away with it.

#include "platform/foundation/String.h"

namespace platform {

class Control;
struct MenuState;

class Menu {
public:
    int itemCount() const;

    // Appends an item: 0, or kWindowDisposed when the control was disposed.
    int appendItem(const String& text);
    // Replaces item's text: 0, or kMenuItemNotFound outside 1..itemCount().
    int setItemText(int item, const String& text);
    // The item's text, or null outside 1..itemCount().
    StringRef itemText(int item) const;
    // Deletes the item; later items move down by one. 0 or kMenuItemNotFound.
    int deleteItem(int item);
    // Deletes every item, the last first.
    void deleteAllItems();

    // Enabled state per item: 0 or kMenuItemNotFound.
    int enableItem(int item);
    int disableItem(int item);
    int setItemEnabled(int item, bool enabled);
    void disableAllItems();
    // False outside 1..itemCount().
    bool isItemEnabled(int item) const;

    // The item's tooltip (null or empty for none): 0 or kMenuItemNotFound.
    int setItemTooltip(int item, const StringRef& tooltip);
    StringRef itemTooltip(int item) const;

    // The width in points the open menu takes (its widest item with the menu's
    // margins), as GTK lays it out in the interface font.
    int width() const;

    // Whether the menu is open (between a pop-up's click and the choice).
    bool isOpen() const;

    // The pop-up button the menu belongs to.
    Control& control() const;

    MenuState& internals() const { return *mState; }
    explicit Menu(Control& owner);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

private:
    std::unique_ptr<MenuState> mState;
};

} // namespace platform
