#pragma once

// Test helper: the X server's keyboard grab held from a connection of its own, as
// another program on the display holds it while its menu is open.

#include <chrono>
#include <memory>
#include <thread>

namespace toolkit_test {

class ForeignKeyboardGrab {
public:
    // Takes the grab on the display of DISPLAY, trying for up to a second (another
    // program's menu may hold it a moment). held() tells whether it was taken.
    ForeignKeyboardGrab();
    // Releases the grab (if a release is still due) and closes the connection.
    ~ForeignKeyboardGrab();
    ForeignKeyboardGrab(const ForeignKeyboardGrab&) = delete;
    ForeignKeyboardGrab& operator=(const ForeignKeyboardGrab&) = delete;

    bool held() const { return mHeld; }
    // Releases the grab from another thread after delay, while this one may be
    // busy in the toolkit.
    void releaseAfter(std::chrono::milliseconds delay);

private:
    struct Connection;
    std::unique_ptr<Connection> mConnection;
    std::thread mRelease;
    bool mHeld = false;
};

} // namespace toolkit_test
