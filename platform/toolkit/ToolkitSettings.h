#pragma once

// Host settings the dialog's layout depends on, kept here so that tests and the
// host can choose them: the main screen's bounds and the system's minor version
// number (sheets are used above 4). They are process-wide; a test changes one for a
// while with a scope guard.
//
// Defaults: a 1440 x 900 screen and minor version 5, whatever display the toolkit
// runs on (an Xvfb screen is often 640 x 480, which would make every run a small
// screen).

#include "platform/toolkit/Geometry.h"

namespace platform {

constexpr Rect kDefaultScreenBounds{0, 0, 900, 1440};
constexpr int kDefaultSystemMinorVersion = 5;

Rect mainScreenBounds();
void setMainScreenBounds(const Rect& bounds);

int systemMinorVersion();
void setSystemMinorVersion(int minor);

class ScopedScreenBounds {
public:
    explicit ScopedScreenBounds(const Rect& bounds) : mSaved(mainScreenBounds()) {
        setMainScreenBounds(bounds);
    }
    ~ScopedScreenBounds() { setMainScreenBounds(mSaved); }
    ScopedScreenBounds(const ScopedScreenBounds&) = delete;
    ScopedScreenBounds& operator=(const ScopedScreenBounds&) = delete;

private:
    Rect mSaved;
};

class ScopedSystemMinorVersion {
public:
    explicit ScopedSystemMinorVersion(int minor) : mSaved(systemMinorVersion()) {
        setSystemMinorVersion(minor);
    }
    ~ScopedSystemMinorVersion() { setSystemMinorVersion(mSaved); }
    ScopedSystemMinorVersion(const ScopedSystemMinorVersion&) = delete;
    ScopedSystemMinorVersion& operator=(const ScopedSystemMinorVersion&) = delete;

private:
    int mSaved;
};

} // namespace platform
