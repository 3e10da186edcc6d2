#pragma once

// The user-interface toolkit: GTK 3 behind our own interface. Start it once, on the
// main thread, before any window is made; everything else of the toolkit runs on
// that thread too, on the main run loop (platform/foundation/RunLoop.h).
//
// Where to start: InterfaceFile.h (windows from files), Window.h, Control.h,
// Menu.h, ListView.h, EventTarget.h (handlers and dispatch), EventQueue.h,
// ModalLoop.h, Input.h (input for tests and scripts), Snapshot.h. The rules for
// dispatch, clicks, drawing, input blocking and the interface-file conventions are
// in docs/toolkit.md.

#include <string>

namespace platform {

// Starts GTK: 0, or kToolkitNoDisplay (with *message, when given, saying that no
// display could be opened and naming DISPLAY) when there is no display. Nothing is
// started then, and every toolkit call that needs a display answers
// kToolkitNotStarted. Starting again after success answers 0 at once.
//
// Start-up also fixes what makes pictures the same on every machine: the interface
// font (TextMetrics.h), no animations, GTK's own theme.
int startToolkit(std::string* message = nullptr);

bool toolkitStarted();

// Runs the main loop until nothing is ready (RunLoop::runUntilIdle): posted events,
// queued input, layout and the destruction of disposed windows' GTK side. A frame
// that GTK has scheduled for later (it paints at most about every 16 ms) may still
// be to come; wait for a draw with RunLoop::runUntil.
void runUntilIdle();

// Brings the application's windows to the front (the front window is activated).
void activateApplication();

} // namespace platform
