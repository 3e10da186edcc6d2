#pragma once

// The toolkit's process-wide state (main thread only). Internal: included by the
// toolkit's own sources, never by src/.

#include "platform/toolkit/ControlKind.h"
#include "platform/toolkit/Feedback.h"
#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/ToolkitSettings.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DrawingPort;

// A click being dispatched: where the button went up, which part, and whether a
// handler tracked it (Window::trackMouse) or the default handling ran.
struct PendingClick {
    std::weak_ptr<Control> control;
    Point release;
    ControlPart part = kControlPartNone;
    std::int32_t choice = 0; // a radio group's button, a scroll thumb's value
    bool consumed = false;
    bool defaultRan = false;
};

// A draw being dispatched: whether the default drawing (GTK's) is still wanted.
struct DrawInProgress {
    Control* control = nullptr;
    DrawingPort* port = nullptr;
    bool defaultWanted = false;
};

struct QueuedWindowAction {
    std::string windowName;
    std::function<void(Window&)> action;
};

struct ToolkitGlobals {
    bool started = false;
    std::vector<WindowRef> windows;                // not disposed, oldest first
    std::uint64_t nextFrontSerial = 1;             // order of show / select
    std::vector<std::weak_ptr<Window>> modalLoops; // running loops, innermost last
    std::vector<PendingClick*> clicks;             // clicks being dispatched, innermost last
    std::vector<DrawInProgress*> draws;            // draws being dispatched, innermost last
    std::deque<QueuedWindowAction> windowActions;
    int beeps = 0;
    Cursor cursor = Cursor::Arrow;
    Rect screen = kDefaultScreenBounds;
    int systemMinor = kDefaultSystemMinorVersion;
};

ToolkitGlobals& toolkitGlobals();

// Shows the current cursor over window (a window shown after setCursor()).
void applyCursor(Window& window);

// Schedules the first action queued for window's name (Input.h), if any, for the
// next loop turn.
void scheduleWindowActions(Window& window);

} // namespace platform
