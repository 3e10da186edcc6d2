#include "platform/toolkit/Toolkit.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace platform {

ToolkitGlobals& toolkitGlobals() {
    // Never destroyed: windows left at exit are not taken apart after GTK's own
    // state may be gone.
    static ToolkitGlobals* globals = new ToolkitGlobals;
    return *globals;
}

namespace {

// Every widget draws its text in the interface font at the system size, so that
// pictures and measured widths agree on every machine; a control's own font record
// overrides this per widget (a provider of higher priority).
void installInterfaceStyle() {
    GtkSettings* settings = gtk_settings_get_default();
    g_object_set(settings, "gtk-enable-animations", FALSE, "gtk-theme-name", "Adwaita",
                 "gtk-application-prefer-dark-theme", FALSE, nullptr);
    GtkCssProvider* provider = gtk_css_provider_new();
    std::string css = "* { font-family: \"" + std::string(kInterfaceFontFamily) +
                      "\"; font-size: " + std::to_string(kSystemFontSize) + "px; }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_SETTINGS);
    g_object_unref(provider);
}

// What blocks input (docs/toolkit.md, "Input") holds for the user too: a click,
// key, scroll or touch aimed at one of our windows that does not take input now is
// dropped before GTK sees it. Everything else, and windows that are not ours (an
// open menu), goes to GTK as usual.
void filterEvent(GdkEvent* event, gpointer) {
    switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
        if (GdkWindow* window = gdk_event_get_window(event)) {
            gpointer owner = nullptr;
            gdk_window_get_user_data(gdk_window_get_toplevel(window), &owner);
            Window* ours = owner != nullptr && GTK_IS_WIDGET(owner)
                               ? windowOfGtkWindow(GTK_WIDGET(owner))
                               : nullptr;
            if (ours != nullptr && !windowTakesInput(*ours)) {
                return;
            }
        }
        break;
    default:
        break;
    }
    gtk_main_do_event(event);
}

} // namespace

int startToolkit(std::string* message) {
    auto& globals = toolkitGlobals();
    if (globals.started) {
        return kToolkitOk;
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        if (message != nullptr) {
            const char* display = std::getenv("DISPLAY");
            *message = std::string("no display: GTK could not open the display ") +
                       (display != nullptr && *display != '\0'
                            ? std::string("named by DISPLAY (\"") + display + "\")"
                            : std::string("(DISPLAY is not set)")) +
                       "; run under a desktop session or xvfb-run";
        }
        return kToolkitNoDisplay;
    }
    installInterfaceStyle();
    gdk_event_handler_set(filterEvent, nullptr, nullptr);
    globals.started = true;
    return kToolkitOk;
}

bool toolkitStarted() {
    return toolkitGlobals().started;
}

void runUntilIdle() {
    RunLoop::runUntilIdle();
}

void activateApplication() {
    if (WindowRef front = frontWindow()) {
        front->select();
    }
}

// --- Settings ------------------------------------------------------------------

Rect mainScreenBounds() {
    return toolkitGlobals().screen;
}
void setMainScreenBounds(const Rect& bounds) {
    toolkitGlobals().screen = bounds;
}
int systemMinorVersion() {
    return toolkitGlobals().systemMinor;
}
void setSystemMinorVersion(int minor) {
    toolkitGlobals().systemMinor = minor;
}

// --- Feedback ------------------------------------------------------------------

void beep() {
    auto& globals = toolkitGlobals();
    ++globals.beeps;
    if (globals.started) {
        gdk_display_beep(gdk_display_get_default());
    }
}

int beepCount() {
    return toolkitGlobals().beeps;
}

void applyCursor(Window& window) {
    auto& state = window.internals();
    if (state.gtkWindow == nullptr) {
        return;
    }
    GdkWindow* gdkWindow = gtk_widget_get_window(state.gtkWindow);
    if (gdkWindow == nullptr) {
        return;
    }
    if (toolkitGlobals().cursor == Cursor::Watch) {
        GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdkWindow), "wait");
        gdk_window_set_cursor(gdkWindow, cursor);
        if (cursor != nullptr) {
            g_object_unref(cursor);
        }
    } else {
        gdk_window_set_cursor(gdkWindow, nullptr);
    }
}

void setCursor(Cursor cursor) {
    auto& globals = toolkitGlobals();
    globals.cursor = cursor;
    for (const auto& window : globals.windows) {
        applyCursor(*window);
    }
}

Cursor currentCursor() {
    return toolkitGlobals().cursor;
}

} // namespace platform
