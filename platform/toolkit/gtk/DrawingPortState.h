#pragma once

#include "platform/toolkit/DrawingPort.h"

#include <cairo.h>

namespace platform {

class Control;

// A port of a draw in progress (cr set, clipped to clip, the control being drawn)
// or of drawing outside a draw (cr null).
struct DrawingPortState {
    Window* window = nullptr;
    cairo_t* cr = nullptr;
    Rect clip;
    Control* drawing = nullptr;
};

} // namespace platform
