#pragma once

// Windows. A window is made from an interface file (InterfaceFile.h) or in code,
// hidden; it holds a root control (a user pane filling the content) in which its
// controls are embedded. Start at InterfaceFile.h, Window.h and Control.h; the
// rules the toolkit follows where callers could wonder are in docs/toolkit.md.
//
// Classes:
//   Document          an ordinary window.
//   MovableModal      a dialog that blocks input to every other window while it is
//                     visible, without a loop of its own.
//   ApplicationModal  the same; runs a modal loop (ModalLoop.h) when asked.
//   Sheet, SheetAlert shown attached to a parent window (showSheet), centred under
//                     its top edge; while visible it blocks input to its parent.
//
// Lifetime: a window lives until dispose(); the handles (WindowRef) only keep the
// object, and every call on a disposed window does nothing or answers
// kWindowDisposed. dispose() may be called from inside one of the window's own
// handlers: the window is hidden and leaves the window list at once, and is taken
// apart when the dispatch returns (the handlers still due are skipped). Disposing a
// window disposes the controls still embedded in it; controls embedded into
// another window before survive.

#include "platform/foundation/String.h"
#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Control;
using ControlRef = std::shared_ptr<Control>;
class Window;
using WindowRef = std::shared_ptr<Window>;
struct WindowState;

enum class WindowClass {
    Document = 1,
    MovableModal = 2,
    ApplicationModal = 3,
    Sheet = 11,
    SheetAlert = 15,
};

constexpr bool isSheetClass(WindowClass c) {
    return c == WindowClass::Sheet || c == WindowClass::SheetAlert;
}
constexpr bool isModalClass(WindowClass c) {
    return c == WindowClass::MovableModal || c == WindowClass::ApplicationModal;
}

// The result trackMouse() reports when the button went up.
constexpr int kMouseTrackingReleased = 2;

class Window final : public EventTarget {
public:
    // Makes a hidden window of the class whose content has the given screen bounds
    // (an empty rectangle is allowed: a 1-by-1 blocker is made that way). Answers 0,
    // or kToolkitNotStarted before startToolkit().
    static int create(WindowClass windowClass, const Rect& contentBounds, WindowRef& out);

    // The name: the window's builder id when made from a file, empty when made in
    // code until set. Queued input (Input.h) finds windows by name.
    const std::string& name() const;
    void setName(std::string name);

    WindowClass windowClass() const;
    bool isDisposed() const;

    // Ends the window (see Lifetime above). Disposing twice does nothing.
    void dispose();

    // The title bar's text.
    int setTitle(const String& title);
    StringRef title() const;

    // Content bounds in screen coordinates.
    Rect contentBounds() const;
    // Moves the content's top-left corner to (left, top) on the screen without
    // bringing the window to the front or activating it.
    int moveTo(int left, int top);
    // Resizes the content, keeping its top-left corner.
    int setContentSize(int width, int height);

    // Shows the window as an ordinary window (a sheet shown this way is not
    // attached), or hides it. Hiding a hidden window does nothing. A shown window of
    // a modal class blocks input to the other windows (docs/toolkit.md, "Input").
    int show();
    int hide();
    // Shown (by show() or showSheet()) and not disposed.
    bool isVisible() const;
    // Brings the window to the front and activates it (it is not shown by this).
    int select();

    // Shows this sheet attached to parent: kWindowNotSheet when this window is not
    // of a sheet class, kSheetParentIsSheet when parent is itself shown as a sheet,
    // kToolkitBadParameter when parent is this window or disposed. Nothing is shown
    // on an error.
    int showSheet(Window& parent);
    // Hides this sheet: kWindowNotSheet when it is not of a sheet class; hiding a
    // hidden sheet does nothing.
    int hideSheet();
    // The window this sheet is shown on: 0, or kWindowNotSheet when the window is
    // not of a sheet class or not shown as a sheet.
    int sheetParent(WindowRef& out) const;
    // The sheet shown on this window, or null.
    WindowRef attachedSheet() const;

    // The root control (a user pane over the whole content); null once disposed.
    ControlRef rootControl() const;

    // The first control with the id among all controls embedded in this window, at
    // any depth, in embedding order (an embedder before what it embeds); null when
    // there is none.
    ControlRef findControl(ControlId id) const;
    int findControl(ControlId id, ControlRef& out) const; // 0 or kControlNotFound

    // Every control of the window in embedding order, the root first.
    std::vector<ControlRef> controls() const;

    // The control with keyboard focus, or null.
    ControlRef focusedControl() const;

    // The push buttons Return and Escape press (made so in the file or here); null
    // for none. Setting a control of another window or kind is kToolkitBadParameter.
    ControlRef defaultButton() const;
    ControlRef cancelButton() const;
    int setDefaultButton(const ControlRef& button);
    int setCancelButton(const ControlRef& button);

    // In a window set to clicks only, controls have no default click handling: a
    // click passes on to the window's handlers and nothing tracks it unless a handler
    // does (for hosts that deliver only the click). Off by default.
    void setClicksOnly(bool on);
    bool clicksOnly() const;

    // Tracks the mouse in this window after a click: while a click is being
    // dispatched and no one has tracked it yet, takes it (the click's default
    // handling then does nothing), sets where to the point the button went up at
    // (content coordinates) and result to kMouseTrackingReleased, and answers 0.
    // Otherwise answers kNotTracking at once.
    int trackMouse(Point& where, int& result);

    EventTarget& eventTarget() { return *this; }

    // For the toolkit's own sources.
    WindowState& internals() const { return *mState; }

    explicit Window(WindowClass windowClass);
    ~Window() override;

private:
    std::unique_ptr<WindowState> mState;
};

// Every window that is not disposed, oldest first.
std::vector<WindowRef> allWindows();

// The newest window of that name that is not disposed, or null.
WindowRef findWindow(std::string_view name);

// The frontmost visible window (the one shown or selected last), or null.
WindowRef frontWindow();

} // namespace platform
