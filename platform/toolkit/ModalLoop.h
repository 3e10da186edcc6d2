#pragma once

// Modal loops: a nested run of the main loop for one window, until
// quitModalLoop(window). The loop does not show the window (show it first). It
// dispatches everything the main loop would (timers, posted events, sources,
// drawing), but user input reaches only that window and the sheets shown on it
// (docs/toolkit.md, "Input"). Loops nest: a sheet's loop may run inside its
// parent dialog's loop.

#include "platform/toolkit/Window.h"

namespace platform {

// Runs the loop for window and answers when it was quit: 0, or kModalLoopRunning
// when window runs a loop already, kWindowDisposed for a disposed window. Disposing
// the window ends its loop.
int runModalLoop(Window& window);

// Ends window's loop once the dispatch that called this returns (an outer loop
// quit while an inner one runs ends when the inner one has returned). Answers 0, or
// kModalLoopNotRunning when window runs no loop.
int quitModalLoop(Window& window);

// The window of the innermost running modal loop, or null.
WindowRef modalLoopWindow();

// Number of modal loops running.
int modalLoopDepth();

} // namespace platform
