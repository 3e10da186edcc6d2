#pragma once

// The accessible classes of the toolkit's own widgets (ToolkitWidgets.h), internal.
//
//   pane, group box, drawing pane
//               embedders: their children are the controls they embed that are not
//               decorative (the GTK widgets all sit in the window's root GtkFixed,
//               so GTK's own tree would be flat).
//   push button, check box
//               GTK's, except that "click" runs on the next loop turn.
//   popup       a combo box: its child is its menu, Selection and Value choose an
//               item (index from 0, value from 1) and tell the chosen one, "press"
//               opens or closes the menu.
//   menu item   GTK's, except that "click" chooses the item on the next loop turn
//               (also while the menu is closed), and the chosen item is SELECTED.
//
// Every action runs later, through the same path as a user's click, when the
// control still takes input then; asked for while it does not, it is refused.

#include <glib-object.h>

namespace platform {

// Each derives from the accessible class of its widget's GTK class, as GTK requires.
GType paneAccessibleType();
GType groupBoxAccessibleType();
GType drawingPaneAccessibleType();
GType pushButtonAccessibleType();
GType popupAccessibleType();
GType checkBoxAccessibleType();
GType menuItemAccessibleType();

} // namespace platform
