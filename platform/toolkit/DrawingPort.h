#pragma once

// Drawing into a window, in its content coordinates. While a control's draw event
// is dispatched (and while its draw callback runs), DrawingPort::current() is the
// port of that draw: what is drawn inside the control's bounds lands there, clipped
// to them. What is drawn outside them, or through a port taken with forWindow()
// outside any draw, cannot be painted now (GTK paints in frames): the controls in
// that area are drawn again on the next frame instead, each by its own draw event
// and callback. So a picture belongs to the control whose draw paints it.

#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/Geometry.h"

#include <memory>

namespace platform {

class Image;
class Window;
struct DrawingPortState;

class DrawingPort {
public:
    // The port of the draw in progress, or null outside any draw.
    static DrawingPort* current();

    // A port for drawing into window outside a draw (see above).
    static DrawingPort forWindow(Window& window);

    // The window drawn into.
    Window& window() const;

    // Paints r with the window's background.
    void eraseRect(const Rect& r);
    // Fills r with a colour.
    void fillRect(const Rect& r, const RgbColor& color);
    // Draws the picture scaled to r (with interpolation), upright.
    void drawImage(const Image& image, const Rect& r);

    DrawingPortState& internals() { return *mState; }
    explicit DrawingPort(std::shared_ptr<DrawingPortState> state) : mState(std::move(state)) {}

private:
    std::shared_ptr<DrawingPortState> mState;
};

} // namespace platform
