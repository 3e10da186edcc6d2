/*
 * Moves the keyboard focus between the toolkit's windows as they are shown and closed. The focus
 * is first set inside GTK with synthetic focus events, and the window system is asked only where
 * it can act on the request. For modal windows and sheets, focusBeforeShow records where the focus
 * was, focusAfterShow takes the keyboard and returnFocusFrom gives it back, so they must run in
 * that order.
 */
#include "platform/toolkit/gtk/WindowFocus.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/FocusOrder.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace platform {

namespace {

// The window must be realized, since its GdkWindow goes into the event. The extra reference is for
// gdk_event_free, which drops one. GTK handles the event before this returns, so the code that
// follows sees its effect.
void sendFocus(GtkWidget* gtkWindow, bool in) {
    GdkWindow* gdkWindow = gtk_widget_get_window(gtkWindow);
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = in;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Whether a window manager runs that activates windows on request.
bool windowManagerActivates(GtkWidget* gtkWindow) {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(gtkWindow);
    if (GDK_IS_X11_DISPLAY(display)) {
        return gdk_x11_screen_supports_net_wm_hint(
            gtk_widget_get_screen(gtkWindow), gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
    }
#endif
    (void)gtkWindow;
    return true;
}

// The window that has the keyboard now, other than except: GTK's active one, else
// the frontmost visible one.
WindowRef keyboardWindow(const Window& except) {
    WindowRef front;
    for (const auto& window : toolkitGlobals().windows) {
        if (window.get() == &except || !window->isVisible()) {
            continue;
        }
        if (hasKeyboard(*window)) {
            return window;
        }
        // The fallback when no window has the keyboard. The highest serial wins: of 3, 7 and 5,
        // the window with 7.
        if (!front || window->internals().frontSerial > front->internals().frontSerial) {
            front = window;
        }
    }
    return front;
}

bool remembersFocus(const Window& window) {
    WindowClass windowClass = window.windowClass();
    return isModalClass(windowClass) || isSheetClass(windowClass);
}

} // namespace

bool hasKeyboard(const Window& window) {
    GtkWidget* gtkWindow = window.internals().gtkWindow;
    return gtkWindow != nullptr && gtk_widget_get_window(gtkWindow) != nullptr &&
           gtk_window_has_toplevel_focus(GTK_WINDOW(gtkWindow));
}

void giveKeyboardTo(Window& window, bool askWindowSystem) {
    GtkWidget* target = window.internals().gtkWindow;
    if (target == nullptr || gtk_widget_get_window(target) == nullptr) {
        return;
    }
    if (!hasKeyboard(window)) {
        for (const auto& other : toolkitGlobals().windows) {
            // The old holder loses the keyboard before the new one gets it, so that GTK doesn't
            // count two windows as active at once.
            if (other.get() != &window && hasKeyboard(*other)) {
                sendFocus(other->internals().gtkWindow, false);
            }
        }
        sendFocus(target, true);
    }
    if (askWindowSystem && windowManagerActivates(target)) {
        gtk_window_present(GTK_WINDOW(target));
    }
}

void focusBeforeShow(Window& window) {
    auto& state = window.internals();
    if (state.gtkWindow == nullptr || !state.root) {
        return;
    }
    // Recorded before the focus moves. Without another visible window both fields end up empty,
    // and returnFocusFrom then does nothing.
    if (remembersFocus(window)) {
        WindowRef from = keyboardWindow(window);
        state.focusReturnWindow = from;
        state.focusReturnControl = from ? from->focusedControl() : nullptr;
    }
    if (gtk_window_get_focus(GTK_WINDOW(state.gtkWindow)) != nullptr) {
        return;
    }
    const std::vector<ControlRef> order = keyboardFocusOrder(window);
    if (order.empty()) {
        return;
    }
    // When a button comes first, the default button, if it can take the focus.
    ControlRef first = order.front();
    // A first control of another kind keeps the focus, whatever the default button.
    ControlRef defaultButton = window.defaultButton();
    if (first->kind() == ControlKind::PushButton && defaultButton &&
        takesKeyboardFocus(*defaultButton)) {
        first = defaultButton;
    }
    giveKeyboardFocus(*first);
}

void focusAfterShow(Window& window) {
    // This has to follow the showing, because giveKeyboardTo does nothing without a GdkWindow. A
    // window with no focusable control leaves the keyboard where it is.
    if (remembersFocus(window) && !keyboardFocusOrder(window).empty()) {
        giveKeyboardTo(window, true);
    }
}

void returnFocusFrom(Window& window) {
    auto& state = window.internals();
    WindowRef target = state.focusReturnWindow.lock();
    ControlRef control = state.focusReturnControl.lock();
    // Cleared before focus events go out, so a repeated call finds no target.
    state.focusReturnWindow.reset();
    state.focusReturnControl.reset();
    if (!target || target.get() == &window || !windowTakesInput(*target)) {
        return;
    }
    giveKeyboardTo(*target, true);
    // The control may have left that window since it was recorded; the window still gets the
    // keyboard then.
    if (control && control->owner() == target) {
        giveKeyboardFocus(*control);
    }
}

} // namespace platform
