#pragma once

// The menus of the row pop-ups: filled from a choice control of the model, emptied,
// and narrowed to one item.

#include "platform/toolkit/Menu.h"

class PPDXPopupControl;

// Makes menu item i the display name of the choice control's item i, for i from 1
// to the control's item count: an existing menu item is renamed, a missing one
// appended (items past the count are left as they are). An item without a
// display name, or with an empty one, shows its option keyword (bytes read as
// ISO Latin-1), so every item can be chosen. Answers the item count, which is the
// pop-up's maximum; 0 for a null control or menu, or when an item could not be
// appended.
int SetupMenuFromPPDControl(const PPDXPopupControl* popup, platform::Menu* menu);

// Deletes every item of the menu, the last first; a null menu is ignored.
void resetMenu(platform::Menu* menu);

// Disables every item of the menu, then enables item (from 1); a null menu is
// ignored.
void EnableOnly1MenuItem(platform::Menu* menu, int item);
