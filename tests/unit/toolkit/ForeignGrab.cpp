/*
 * Holds the X keyboard grab on a display connection of its own. The constructor opens the
 * connection and retries the grab, releaseAfter lets a helper thread give it back, and the
 * destructor joins that thread before it uses and closes the connection.
 */
#include "ForeignGrab.h"

#include <X11/Xlib.h>

namespace toolkit_test {

struct ForeignKeyboardGrab::Connection {
    Display* display = nullptr;
};

ForeignKeyboardGrab::ForeignKeyboardGrab() : mConnection(std::make_unique<Connection>()) {
    mConnection->display = XOpenDisplay(nullptr);
    Display* display = mConnection->display;
    if (display == nullptr)
        return;
    for (int attempt = 0; attempt < 100 && !mHeld; ++attempt) {
        mHeld = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                              GrabModeAsync, CurrentTime) == GrabSuccess;
        if (!mHeld)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSync(display, False);
}

ForeignKeyboardGrab::~ForeignKeyboardGrab() {
    if (mRelease.joinable())
        mRelease.join();
    if (mConnection->display != nullptr) {
        XUngrabKeyboard(mConnection->display, CurrentTime);
        XCloseDisplay(mConnection->display);
    }
}

void ForeignKeyboardGrab::releaseAfter(std::chrono::milliseconds delay) {
    Display* display = mConnection->display;
    // A second call does nothing: assigning to a std::thread that is still joinable would
    // terminate the program.
    if (display == nullptr || mRelease.joinable())
        return;
    // Only this thread uses the connection from now on, until the destructor
    // joins it.
    mRelease = std::thread([display, delay] {
        std::this_thread::sleep_for(delay);
        XUngrabKeyboard(display, CurrentTime);
        // Xlib buffers requests, so without this the ungrab could stay unsent.
        XSync(display, False);
    });
}

} // namespace toolkit_test
