#pragma once

// What a Window holds (internal).

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Window.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct WindowState {
    Window* self = nullptr;
    std::string name;
    WindowClass windowClass = WindowClass::Document;
    StringRef title;
    Rect content; // screen coordinates
    bool visible = false;
    bool disposed = false;
    bool takenApart = false;
    bool clicksOnly = false;
    ControlRef root;
    std::weak_ptr<Window> sheetParent; // set while shown as a sheet
    std::weak_ptr<Window> sheet;       // the sheet shown on this window
    std::weak_ptr<Control> defaultButton;
    std::weak_ptr<Control> cancelButton;
    int dispatchDepth = 0;          // dispatches to the window or its controls
    GMainLoop* modalLoop = nullptr; // while a modal loop runs for the window
    std::uint64_t frontSerial = 0;  // when it was last shown or selected
    GtkWidget* gtkWindow = nullptr; // owned: a reference is held
    GtkWidget* rootFixed = nullptr; // the root control's widget

    // Accessibility and the keyboard (Accessibility.h).
    StringRef accessibleName; // null: the title
    AccessibleRole accessibleRole = AccessibleRole::Automatic;
    std::weak_ptr<Window> focusReturnWindow;   // where the keyboard goes back to on hide
    std::weak_ptr<Control> focusReturnControl; // and which control there
};

// Keeps the window from being taken apart while events are dispatched to it; the
// last guard to go takes apart a window disposed meanwhile.
class WindowDispatchGuard {
public:
    explicit WindowDispatchGuard(const WindowRef& window);
    ~WindowDispatchGuard();
    WindowDispatchGuard(const WindowDispatchGuard&) = delete;
    WindowDispatchGuard& operator=(const WindowDispatchGuard&) = delete;

private:
    WindowRef mWindow;
};

// The window object behind a GtkWindow of ours, or null.
Window* windowOfGtkWindow(GtkWidget* gtkWindow);

// Takes the window apart now (its dispose has happened and no dispatch is left).
void takeWindowApart(Window& window);

// Makes a Window around a GtkWindow whose only child is the GtkFixed root, taking a
// reference to it. Used by Window::create and by interface files.
WindowRef adoptGtkWindow(GtkWidget* gtkWindow, GtkWidget* rootFixed, WindowClass windowClass,
                         const Rect& content);

} // namespace platform
