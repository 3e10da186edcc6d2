#pragma once

// Which window has the keyboard, and where the focus goes when windows come and
// go (internal).
//
// Without a window manager (Xvfb) no window becomes active by itself, and GTK moves
// the focus with Tab only in an active window: giving a window the keyboard tells
// GTK so directly (focus-change events), and asks the window manager for it when
// there is one. Without one nothing is asked of the X server, whose keyboard focus
// every client on the display shares.

#include "platform/toolkit/Window.h"

namespace platform {

// Makes window the one that has the keyboard (the others lose it); with
// askWindowSystem, the window manager is asked to activate it too.
void giveKeyboardTo(Window& window, bool askWindowSystem = false);

// Whether GTK counts the window as having the keyboard.
bool hasKeyboard(const Window& window);

// Before a window is shown: without a focused control it focuses its first control
// in layout order (the default button instead when that is a push button). A modal
// window or sheet remembers which window has the keyboard and its focused control.
void focusBeforeShow(Window& window);

// After a modal window or sheet was shown: when it has something to focus it takes
// the keyboard; one with nothing to focus (the hand-off blocker) leaves the
// keyboard where it is.
void focusAfterShow(Window& window);

// A modal window or sheet is being hidden or disposed (already not visible): the
// window it remembered gets the keyboard back and the remembered control the
// focus, when they still take input.
void returnFocusFrom(Window& window);

} // namespace platform
