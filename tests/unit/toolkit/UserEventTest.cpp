// A user's own clicks and keys (GDK events, not the input calls) reach a window only
// while it takes input.

#include "ToolkitTestSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

#include <chrono>

using namespace platform;
using namespace std::chrono_literals;
using toolkit_test::ToolkitTest;

namespace {

gboolean countPress(GtkWidget*, GdkEvent*, gpointer data) {
    ++*static_cast<int*>(data);
    return FALSE;
}

// Queues a button press on the window, as the display would, and lets it arrive.
void pressOn(Window& window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window.internals().gtkWindow);
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->button.button = 1;
    event->button.x = 5;
    event->button.y = 5;
    event->button.time = GDK_CURRENT_TIME;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    gdk_event_put(event);
    gdk_event_free(event);
    RunLoop::runFor(20ms);
}

class UserEvents : public ToolkitTest {};

TEST_F(UserEvents, AWindowThatDoesNotTakeInputNeverSeesTheUsersClick) {
    WindowRef host;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(30, 30, 200, 100), host), kToolkitOk);
    host->show();
    runUntilIdle();
    int presses = 0;
    gtk_widget_add_events(host->internals().gtkWindow, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(host->internals().gtkWindow, "button-press-event", G_CALLBACK(countPress),
                     &presses);
    pressOn(*host);
    int seen = presses;
    EXPECT_GT(seen, 0);
    WindowRef blocker = makeWindow("dialogs", "Blocker");
    blocker->show();
    pressOn(*host);
    EXPECT_EQ(presses, seen); // dropped: the movable-modal blocker is in front
    blocker->dispose();
    pressOn(*host);
    EXPECT_GT(presses, seen);
    g_signal_handlers_disconnect_by_data(host->internals().gtkWindow, &presses);
}

} // namespace
