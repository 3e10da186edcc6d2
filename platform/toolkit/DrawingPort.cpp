/*
 * Paints into a window at once or on a later frame. Each drawing call hands a painter to paint(),
 * which runs it when the port's state holds a cairo context and otherwise queues the area on the
 * window's root widget. A rectangle reaching past the clip also makes the other controls under it
 * redraw. Ports of running draws sit on a stack shared by the whole toolkit.
 */
#include "platform/toolkit/DrawingPort.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/DrawingPortState.h"
#include "platform/toolkit/gtk/ImageState.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform {

namespace {

bool contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The controls under r draw again on the next frame, each by its own draw: all of
// them but the one being drawn and its embedders (which would only draw this again).
void redrawOthers(DrawingPortState& state, const Rect& r) {
    std::vector<const Control*> skip;
    // Climbs from the control being drawn to the root. With no control being drawn the list stays
    // empty and nothing is spared.
    for (const Control* each = state.drawing; each != nullptr;) {
        skip.push_back(each);
        ControlRef up = each->embedder();
        each = up.get();
    }
    for (const auto& control : state.window->controls()) {
        if (control->embedder() &&
            std::find(skip.begin(), skip.end(), control.get()) == skip.end() &&
            !intersectRect(control->bounds(), r).empty()) {
            control->redraw();
        }
    }
}

template <class Paint> void paint(DrawingPortState& state, const Rect& r, Paint&& painter) {
    if (r.empty() || state.window == nullptr || state.window->isDisposed()) {
        return;
    }
    // Without a context no draw is running, so the painter is dropped and GTK is asked to repaint
    // the area, in content coordinates.
    if (state.cr == nullptr) {
        GtkWidget* root = state.window->internals().rootFixed;
        if (root != nullptr) {
            gtk_widget_queue_draw_area(root, r.left, r.top, r.width(), r.height());
        }
        return;
    }
    // Painters change the clip, matrix and source; restoring keeps those changes out of whatever
    // is drawn next with this context.
    cairo_save(state.cr);
    painter(state.cr);
    cairo_restore(state.cr);
    // With a clip ending at bottom 20 and r ending at 30, the lower ten rows were cut off, so the
    // controls touching r must paint them themselves.
    if (!contains(state.clip, r)) {
        redrawOthers(state, r);
    }
}

} // namespace

DrawingPort* DrawingPort::current() {
    auto& draws = toolkitGlobals().draws;
    // Draws can nest, so the last entry is the innermost one.
    return draws.empty() ? nullptr : draws.back()->port;
}

DrawingPort DrawingPort::forWindow(Window& window) {
    auto state = std::make_shared<DrawingPortState>();
    state->window = &window;
    return DrawingPort(state);
}

Window& DrawingPort::window() const {
    return *mState->window;
}

void DrawingPort::eraseRect(const Rect& r) {
    GtkWidget* gtkWindow = mState->window ? mState->window->internals().gtkWindow : nullptr;
    paint(*mState, r, [&](cairo_t* cr) {
        if (gtkWindow != nullptr) {
            gtk_render_background(gtk_widget_get_style_context(gtkWindow), cr, r.left, r.top,
                                  r.width(), r.height());
        }
    });
}

void DrawingPort::fillRect(const Rect& r, const RgbColor& color) {
    paint(*mState, r, [&](cairo_t* cr) {
        // Channels run from 0 to 65535 and cairo wants 0.0 to 1.0; the double divisor avoids
        // integer division.
        cairo_set_source_rgb(cr, color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0);
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        cairo_fill(cr);
    });
}

void DrawingPort::drawImage(const Image& image, const Rect& r) {
    GdkPixbuf* pixbuf = image.internals().pixbuf;
    if (pixbuf == nullptr || image.width() <= 0 || image.height() <= 0) {
        return;
    }
    paint(*mState, r, [&](cairo_t* cr) {
        // The clip is set before the matrix changes, so it is in content coordinates. It also
        // bounds the final paint, which would otherwise spread the padded edge colours beyond r. A
        // picture 32 wide in an r 64 wide is scaled by 2.
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        cairo_clip(cr);
        cairo_translate(cr, r.left, r.top);
        cairo_scale(cr, static_cast<double>(r.width()) / image.width(),
                    static_cast<double>(r.height()) / image.height());
        gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD); // edges keep their colour
        cairo_paint(cr);
    });
}

} // namespace platform
