/*
 * Draws a window into a Cairo image surface and copies its rows into a SnapshotImage; writing a
 * PNG goes the other way, from the pixels into a fresh surface that Cairo encodes. A mapped window
 * is drawn where it is, while an unmapped one has its root widget moved to an off-screen window
 * and back. The two halves meet only in the SnapshotImage, so a picture can be examined or saved
 * separately.
 */
#include "platform/toolkit/Snapshot.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ListViewState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// List headers come in a second pass, after the widget tree, so they land on top of what GTK has
// drawn.
void drawContent(Window& window, GtkWidget* toplevel, cairo_t* cr) {
    gtk_widget_draw(toplevel, cr);
    for (const auto& control : window.controls()) {
        if (control->kind() == ControlKind::ListView && control->isVisible()) {
            drawListHeaders(*control->listView(), cr, window.internals().rootFixed);
        }
    }
}

// Draws a hidden window's content: its root is lent to an off-screen window for
// the time of the drawing.
void drawOffscreen(Window& window, cairo_t* cr) {
    WindowState& state = window.internals();
    GtkWidget* offscreen = gtk_offscreen_window_new();
    GtkWidget* root = state.rootFixed;
    // Removing root from a container drops that container's reference; this one keeps the widget
    // alive through both moves.
    g_object_ref(root);
    gtk_container_remove(GTK_CONTAINER(state.gtkWindow), root);
    gtk_container_add(GTK_CONTAINER(offscreen), root);
    gtk_widget_show(offscreen);
    // Forces the layout now, because the drawing follows directly without a turn of the main loop.
    gtk_container_check_resize(GTK_CONTAINER(offscreen));
    drawContent(window, offscreen, cr);
    // Root has to be back in its own window before the off-screen one is destroyed, since
    // destroying a container destroys its children too.
    gtk_container_remove(GTK_CONTAINER(offscreen), root);
    gtk_container_add(GTK_CONTAINER(state.gtkWindow), root);
    g_object_unref(root);
    gtk_widget_destroy(offscreen);
}

} // namespace

int renderWindow(Window& window, SnapshotImage& out) {
    auto& state = window.internals();
    if (state.disposed || state.gtkWindow == nullptr || state.rootFixed == nullptr) {
        return kWindowDisposed;
    }
    // Drawing calls handlers, which may release the window; this reference holds it until the end.
    WindowRef keep = std::static_pointer_cast<Window>(window.shared_from_this());
    Rect content = window.contentBounds();
    // Empty content still gives a 1 by 1 picture, so the surface and the pixel vector are never
    // empty.
    int width = std::max(1, content.width());
    int height = std::max(1, content.height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return kSnapshotFailed;
    }
    cairo_t* cr = cairo_create(surface);
    if (gtk_widget_get_mapped(state.gtkWindow)) {
        gtk_container_check_resize(GTK_CONTAINER(state.gtkWindow));
        drawContent(window, state.gtkWindow, cr);
    } else {
        // The window's own background, then its content.
        gtk_render_background(gtk_widget_get_style_context(state.gtkWindow), cr, 0, 0, width,
                              height);
        drawOffscreen(window, cr);
    }
    cairo_destroy(cr);
    // Completes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(surface);
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes but the vector counts pixels: at width 100 and stride 400, row 2
        // starts at byte 800 and at pixels[200]. Both sides hold premultiplied 32-bit words, so no
        // conversion is needed.
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * width],
                    data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_destroy(surface);
    return kToolkitOk;
}

int writePng(const SnapshotImage& image, const std::string& path) {
    // The size must match exactly, or the row copies below would read beyond the vector.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return kSnapshotFailed;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(data + static_cast<std::size_t>(y) * stride,
                    &image.pixels[static_cast<std::size_t>(y) * image.width],
                    static_cast<std::size_t>(image.width) * 4);
    }
    // Tells Cairo that the pixels were changed without its drawing calls, so it uses the new
    // contents.
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? kToolkitOk : kSnapshotFailed;
}

// A failed drawing returns its own status and leaves the file at path untouched.
int writeWindowSnapshot(Window& window, const std::string& path) {
    SnapshotImage image;
    int status = renderWindow(window, image);
    return status == kToolkitOk ? writePng(image, path) : status;
}

} // namespace platform
