#pragma once

// The keyboard focus order of a window (internal): its controls in layout order,
// which Tab and Shift-Tab follow (Accessibility.h, keyboardFocusOrder). All control
// widgets sit in the window's root GtkFixed, whatever embeds them, so the root pane
// moves the focus itself instead of GTK's order of its children.

#include "platform/toolkit/Control.h"

#include <gtk/gtk.h>

#include <vector>

namespace platform {

// The controls embedded in embedder, at any depth, in layout order: its own
// controls in rows (two share a row when each one's vertical centre lies within
// the other's height), rows from the top, each from the left; what a control
// embeds follows it directly.
std::vector<Control*> layoutOrder(const Control& embedder);

// Whether the control can take the keyboard focus now: visible, enabled and
// active, of a kind with keyboard input.
bool takesKeyboardFocus(const Control& control);

// Moves GTK's focus into the control when it takes the focus now: into a list's
// tree view, a radio group's chosen button, else its widget. False, and nothing
// moved, otherwise.
bool giveKeyboardFocus(const Control& control);

// For the root pane's focus handler: moves the focus one step in layout order for
// Tab and Shift-Tab, with moved telling whether it found a control (false at the
// end, where the window starts over). Answers false when it does not handle the
// move (another direction, or pane is not a window's root).
bool moveFocusInLayoutOrder(GtkWidget* pane, GtkDirectionType direction, gboolean& moved);

} // namespace platform
