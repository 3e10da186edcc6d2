/*
 * Runs the toolkit's windows on GTK top-levels. create() makes a GTK window and adoptGtkWindow()
 * ties it to a Window object, its root control and the process-wide window list. From then on
 * GTK's signals arrive in the static handlers at the top, which turn keys and close requests into
 * clicks on the default and cancel buttons. show(), hide(), showSheet() and select() keep the
 * visible flag, the front serial and the two links between a sheet and its parent in step with
 * GTK. dispose() marks the window at once, but takeWindowApart() waits until no dispatch is
 * running in it.
 */
#include "platform/toolkit/Window.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlBehaviour.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/ToolkitWidgets.h"
#include "platform/toolkit/gtk/WindowFocus.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <algorithm>

namespace platform {

namespace {

// The key under which a GTK window carries its Window pointer. adoptGtkWindow() sets it,
// disconnectWindow() clears it and windowOfGtkWindow() reads it.
constexpr const char* kWindowKey = "kzo-window";

// Whether Return goes to the focused control itself, as GTK has it: a push button
// or pop-up (Return works it, as Space does), or a list (it takes the row).
bool returnWorksFocus(const Window& window) {
    ControlRef focus = window.focusedControl();
    if (!focus) {
        return false;
    }
    switch (focus->kind()) {
    case ControlKind::PushButton:
    case ControlKind::PopupButton:
    case ControlKind::ListView:
        return true;
    default:
        return false;
    }
}

// FALSE lets GTK go on with the key and TRUE ends it here. A default or cancel button that is
// hidden or takes no input still uses up the key: nothing is clicked, and GTK does not see the key
// either.
gboolean onKeyPress(GtkWidget*, GdkEventKey* key, gpointer data) {
    auto* window = static_cast<Window*>(data);
    if (window->isDisposed()) {
        return FALSE;
    }
    ControlRef button;
    switch (key->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        if (returnWorksFocus(*window)) {
            return FALSE;
        }
        button = window->defaultButton();
        break;
    case GDK_KEY_Escape:
        button = window->cancelButton();
        break;
    default:
        return FALSE;
    }
    if (!button) {
        return FALSE; // GTK's own handling (an entry's activation, a menu's close)
    }
    if (button->isVisible() && button->acceptsInput()) {
        // A click handler may dispose the window, which takes it off the window list; this handle
        // keeps the object alive until the click has been delivered.
        WindowRef keep = std::static_pointer_cast<Window>(window->shared_from_this());
        deliverClick(*button, kControlPartButton, 0);
    }
    return TRUE;
}

// A close request from the window manager becomes a click on the cancel button. Without a cancel
// button that is visible and takes input, the request has no effect.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* window = static_cast<Window*>(data);
    if (!window->isDisposed()) {
        ControlRef cancel = window->cancelButton();
        if (cancel && cancel->isVisible() && cancel->acceptsInput()) {
            WindowRef keep = std::static_pointer_cast<Window>(window->shared_from_this());
            deliverClick(*cancel, kControlPartButton, 0);
        }
    }
    return TRUE; // the window goes only through dispose()
}

// Follows moves made by the window manager or the user. Only the position is taken over: content
// at left 100, top 50 and an event at 130, 60 shift the rectangle by 30 and 10, and its size
// stays. Events for a hidden window are ignored, so the position set by moveTo() holds until
// show() applies it.
gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    auto& state = static_cast<Window*>(data)->internals();
    if (state.visible && !state.disposed) {
        state.content =
            offsetRect(state.content, event->x - state.content.left, event->y - state.content.top);
    }
    return FALSE;
}

// rootFixed is a borrowed pointer to a child that goes with the GTK window, so it is cleared here.
// gtkWindow can stay, because the Window holds its own reference to it.
void onGtkWindowDestroyed(GtkWidget*, gpointer data) {
    auto& state = static_cast<Window*>(data)->internals();
    state.rootFixed = nullptr;
}

// The handlers are found by their data pointer, so state.self must be the same pointer that
// adoptGtkWindow() gave to g_signal_connect(). Afterwards GTK can no longer call back into a
// Window that is going away.
void disconnectWindow(WindowState& state) {
    if (state.gtkWindow != nullptr) {
        g_signal_handlers_disconnect_by_data(state.gtkWindow, state.self);
        g_object_set_data(G_OBJECT(state.gtkWindow), kWindowKey, nullptr);
    }
}

// Turns the raw pointers of a tree walk into owning handles, so a caller may dispose controls
// while going through the list.
std::vector<ControlRef> refsOf(const std::vector<Control*>& controls) {
    std::vector<ControlRef> refs;
    for (Control* control : controls) {
        refs.push_back(std::static_pointer_cast<Control>(control->shared_from_this()));
    }
    return refs;
}

// Both tests count: the link to the parent must be there and the sheet must be visible.
bool isShownAsSheetOf(const Window& sheet, const Window& parent) {
    auto shownOn = sheet.internals().sheetParent.lock();
    return shownOn.get() == &parent && sheet.isVisible();
}

} // namespace

// --- Internal ------------------------------------------------------------------

WindowDispatchGuard::WindowDispatchGuard(const WindowRef& window) : mWindow(window) {
    // Dispatches can nest, so this is a count and not a flag.
    ++mWindow->internals().dispatchDepth;
}

// Finishes a dispose() that came during a dispatch. With two nested guards, a dispose() in the
// inner dispatch leaves the count at 1 when the inner guard ends; the outer one brings it to 0 and
// takes the window apart.
WindowDispatchGuard::~WindowDispatchGuard() {
    auto& state = mWindow->internals();
    if (--state.dispatchDepth == 0 && state.disposed && !state.takenApart) {
        takeWindowApart(*mWindow);
    }
}

// Answers null for a GTK window that was never adopted or has been disconnected since.
Window* windowOfGtkWindow(GtkWidget* gtkWindow) {
    return static_cast<Window*>(g_object_get_data(G_OBJECT(gtkWindow), kWindowKey));
}

// The second half of dispose(), run once per window: by dispose() itself when no dispatch is
// running, otherwise by the last WindowDispatchGuard. Controls go first, while the GTK window that
// holds their widgets still exists.
void takeWindowApart(Window& window) {
    auto& state = window.internals();
    if (state.takenApart) {
        return;
    }
    // Set before the controls are disposed, so that a call coming back in during that work returns
    // at once.
    state.takenApart = true;
    if (state.root) {
        disposeControlTree(*state.root);
    }
    disconnectWindow(state);
    if (state.gtkWindow != nullptr) {
        gtk_widget_hide(state.gtkWindow);
        destroyWidgetLater(state.gtkWindow);
        g_object_unref(state.gtkWindow);
        // With the reference given up, the pointer must be null, or the destructor would release
        // it a second time.
        state.gtkWindow = nullptr;
        state.rootFixed = nullptr;
    }
}

// Builds the Window around an existing GTK window and the widget that fills it. The signal
// handlers get a raw pointer, so they must be disconnected before the object ends;
// takeWindowApart() and the destructor both see to that.
WindowRef adoptGtkWindow(GtkWidget* gtkWindow, GtkWidget* rootFixed, WindowClass windowClass,
                         const Rect& content) {
    auto window = std::make_shared<Window>(windowClass);
    auto& state = window->internals();
    // An own reference keeps this pointer valid even if GTK destroys the window first.
    state.gtkWindow = GTK_WIDGET(g_object_ref(gtkWindow));
    state.rootFixed = rootFixed;
    state.content = content;
    g_object_set_data(G_OBJECT(gtkWindow), kWindowKey, window.get());
    g_signal_connect(gtkWindow, "key-press-event", G_CALLBACK(onKeyPress), window.get());
    g_signal_connect(gtkWindow, "delete-event", G_CALLBACK(onDelete), window.get());
    g_signal_connect(gtkWindow, "configure-event", G_CALLBACK(onConfigure), window.get());
    g_signal_connect(gtkWindow, "destroy", G_CALLBACK(onGtkWindowDestroyed), window.get());

    ControlRef root = adoptWidget(ControlKind::UserPane, rootFixed, nullptr);
    auto& rootState = root->internals();
    // Set before syncAccessibility() below, which gives a root control the filler role instead of
    // a user pane's panel role.
    rootState.root = true;
    rootState.window = window;
    // The recorded bounds may be empty, but GTK is asked for at least one pixel each way: a 0 by 0
    // content has root bounds of 0 by 0 and a size request of 1 by 1.
    rootState.bounds = makeRect(0, 0, std::max(0, content.width()), std::max(0, content.height()));
    state.root = root;
    gtk_widget_set_size_request(rootFixed, std::max(1, content.width()),
                                std::max(1, content.height()));
    gtk_widget_show(rootFixed);
    gtk_window_move(GTK_WINDOW(gtkWindow), content.left, content.top);
    // The list owns the window. A caller may drop its handle and the window lives on until
    // dispose() removes it from here.
    toolkitGlobals().windows.push_back(window);
    syncAccessibility(*root);
    syncWindowAccessibility(*window);
    return window;
}

// --- Window --------------------------------------------------------------------

Window::Window(WindowClass windowClass)
    : EventTarget(TargetKind::Window), mState(std::make_unique<WindowState>()) {
    mState->self = this;
    mState->windowClass = windowClass;
}

// A GTK window is left here only when takeWindowApart() did not run. Its handlers still hold this
// object's address and have to go before the reference does.
Window::~Window() {
    auto& state = *mState;
    if (state.gtkWindow != nullptr) {
        disconnectWindow(state);
        g_object_unref(state.gtkWindow);
    }
}

// out is written only on success.
int Window::create(WindowClass windowClass, const Rect& contentBounds, WindowRef& out) {
    if (!toolkitStarted()) {
        return kToolkitNotStarted;
    }
    GtkWidget* gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = GTK_WIDGET(g_object_new(paneWidgetType(), nullptr));
    gtk_container_add(GTK_CONTAINER(gtkWindow), fixed);
    out = adoptGtkWindow(gtkWindow, fixed, windowClass, contentBounds);
    // The user cannot resize the window. GTK then sizes it by its content's size request, which
    // setContentSize() changes.
    gtk_window_set_resizable(GTK_WINDOW(gtkWindow), FALSE);
    return kToolkitOk;
}

const std::string& Window::name() const {
    return mState->name;
}
void Window::setName(std::string name) {
    mState->name = std::move(name);
}
WindowClass Window::windowClass() const {
    return mState->windowClass;
}
bool Window::isDisposed() const {
    return mState->disposed;
}

// The steps depend on their order: sheet links are undone while the window still counts as live,
// then the flags change, then focus moves on and a modal loop ends, and only then may the window
// be taken apart.
void Window::dispose() {
    auto& state = *mState;
    if (state.disposed) {
        return;
    }
    // The window list may hold the last reference, and the lines after the erase still use the
    // object.
    WindowRef keep = std::static_pointer_cast<Window>(shared_from_this());
    // The attached sheet is hidden, not disposed; its hide() also clears the link in this window.
    if (auto sheet = state.sheet.lock()) {
        sheet->hideSheet();
    }
    if (auto parent = state.sheetParent.lock()) {
        parent->internals().sheet.reset();
    }
    state.sheetParent.reset();
    // Remembered because the flag is cleared before focus is handed back, and only a window that
    // was showing hands it back.
    bool wasVisible = state.visible;
    state.visible = false;
    state.disposed = true;
    if (state.gtkWindow != nullptr) {
        // Hidden right here, since taking apart may have to wait for a running dispatch.
        gtk_widget_hide(state.gtkWindow);
    }
    if (wasVisible) {
        returnFocusFrom(*this);
    }
    // Ends the modal loop running for this window, which would otherwise go on waiting for a
    // window that is gone.
    if (state.modalLoop != nullptr) {
        g_main_loop_quit(state.modalLoop);
    }
    auto& windows = toolkitGlobals().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), keep), windows.end());
    removeAllEventHandlers();
    // Inside a dispatch the window's controls may still be in use further up the stack, so the
    // last guard does this instead.
    if (state.dispatchDepth == 0) {
        takeWindowApart(*this);
    }
}

// Stores a String of its own made from the text. The accessible name falls back to the title, so
// it is brought up to date as well.
int Window::setTitle(const String& title) {
    if (mState->disposed) {
        return kWindowDisposed;
    }
    mState->title = String::create(title.utf16());
    gtk_window_set_title(GTK_WINDOW(mState->gtkWindow), title.utf8().c_str());
    syncWindowAccessibility(*this);
    return kToolkitOk;
}

// A window without a title answers an empty String, so callers need no null check.
StringRef Window::title() const {
    return mState->title ? mState->title : String::create();
}

Rect Window::contentBounds() const {
    return mState->content;
}

// Works on a hidden window too: show() moves the GTK window to the recorded position again.
int Window::moveTo(int left, int top) {
    auto& state = *mState;
    if (state.disposed) {
        return kWindowDisposed;
    }
    state.content = offsetRect(state.content, left - state.content.left, top - state.content.top);
    gtk_window_move(GTK_WINDOW(state.gtkWindow), left, top);
    return kToolkitOk;
}

// The top-left corner stays: with left 100, a width of 300 puts right at 400. Zero is accepted and
// recorded as it is, while GTK gets at least 1.
int Window::setContentSize(int width, int height) {
    auto& state = *mState;
    if (state.disposed) {
        return kWindowDisposed;
    }
    if (width < 0 || height < 0) {
        return kToolkitBadParameter;
    }
    state.content.right = state.content.left + width;
    state.content.bottom = state.content.top + height;
    state.root->internals().bounds = makeRect(0, 0, width, height);
    gtk_widget_set_size_request(state.rootFixed, std::max(1, width), std::max(1, height));
    gtk_window_resize(GTK_WINDOW(state.gtkWindow), std::max(1, width), std::max(1, height));
    return kToolkitOk;
}

int Window::show() {
    auto& state = *mState;
    if (state.disposed) {
        return kWindowDisposed;
    }
    // A window already showing keeps its place in the front order; select() is the call that
    // raises it.
    if (state.visible) {
        return kToolkitOk;
    }
    // Asked before the visible flag and the new serial are set, since after them frontWindow()
    // would answer this window.
    WindowRef previousFront = frontWindow();
    state.visible = true;
    state.frontSerial = toolkitGlobals().nextFrontSerial++;
    GtkWindow* gtkWindow = GTK_WINDOW(state.gtkWindow);
    gtk_window_move(gtkWindow, state.content.left, state.content.top);
    // The toolkit blocks input itself (Toolkit.cpp), so GTK's own modality, whose
    // grab would also catch the sheets' unrelated windows, is not used.
    if (isModalClass(state.windowClass)) {
        // The type hint and the transient parent are set before the window is mapped, because
        // window managers read them when they place it.
        gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
        if (previousFront && previousFront.get() != this) {
            gtk_window_set_transient_for(gtkWindow,
                                         GTK_WINDOW(previousFront->internals().gtkWindow));
        }
    }
    focusBeforeShow(*this);
    gtk_widget_show(state.gtkWindow);
    syncWindowAccessibility(*this);
    focusAfterShow(*this);
    applyCursor(*this);
    scheduleWindowActions(*this);
    return kToolkitOk;
}

// For an attached sheet, both ends of the link are cleared, so the parent can take another sheet
// and sheetParent() no longer names it.
int Window::hide() {
    auto& state = *mState;
    if (state.disposed) {
        return kWindowDisposed;
    }
    if (!state.visible) {
        return kToolkitOk;
    }
    if (auto parent = state.sheetParent.lock()) {
        parent->internals().sheet.reset();
        state.sheetParent.reset();
    }
    state.visible = false;
    gtk_widget_hide(state.gtkWindow);
    returnFocusFrom(*this);
    return kToolkitOk;
}

bool Window::isVisible() const {
    return mState->visible && !mState->disposed;
}

// A hidden window gets a new serial as well, but frontWindow() passes over it while it is hidden.
int Window::select() {
    auto& state = *mState;
    if (state.disposed) {
        return kWindowDisposed;
    }
    state.frontSerial = toolkitGlobals().nextFrontSerial++;
    if (state.visible) {
        gtk_window_present(GTK_WINDOW(state.gtkWindow));
    }
    return kToolkitOk;
}

// All refusals come before the first change, so an error leaves both windows as they were. When
// this window is disposed, that answer wins over a bad parent.
int Window::showSheet(Window& parent) {
    auto& state = *mState;
    if (state.disposed || parent.isDisposed() || &parent == this) {
        return state.disposed ? kWindowDisposed : kToolkitBadParameter;
    }
    if (!isSheetClass(state.windowClass)) {
        return kWindowNotSheet;
    }
    WindowRef parentsParent;
    // A window of a sheet class that was shown with show() has no parent, so it can still carry a
    // sheet itself.
    if (isSheetClass(parent.windowClass()) && parent.sheetParent(parentsParent) == kToolkitOk) {
        return kSheetParentIsSheet;
    }
    if (isShownAsSheetOf(*this, parent)) {
        return kToolkitOk;
    }
    // The sheet is showing on another parent or as an ordinary window. hide() clears the old link
    // before the new one is made.
    if (state.visible) {
        hide();
    }
    WindowRef self = std::static_pointer_cast<Window>(shared_from_this());
    WindowRef parentRef = std::static_pointer_cast<Window>(parent.shared_from_this());
    // A parent carries one sheet at a time. The previous one must go before the new link is
    // stored, because its hide() clears the parent's link and would wipe out the new one.
    if (auto previous = parent.internals().sheet.lock()) {
        previous->hideSheet();
    }
    state.sheetParent = parentRef;
    parent.internals().sheet = self;

    Rect parentContent = parent.contentBounds();
    // Centres the sheet on the parent's content. A parent at left 100 and 600 wide with a sheet
    // 400 wide gives 100 + 200 / 2 = 200; a sheet 800 wide sticks out on both sides, starting at
    // 100 - 200 / 2 = 0.
    int left = parentContent.left + (parentContent.width() - state.content.width()) / 2;
    moveTo(left, parentContent.top);

    state.visible = true;
    state.frontSerial = toolkitGlobals().nextFrontSerial++;
    GtkWindow* gtkWindow = GTK_WINDOW(state.gtkWindow);
    gtk_window_set_transient_for(gtkWindow, GTK_WINDOW(parent.internals().gtkWindow));
    gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
    focusBeforeShow(*this);
    gtk_widget_show(state.gtkWindow);
    syncWindowAccessibility(*this);
    focusAfterShow(*this);
    applyCursor(*this);
    scheduleWindowActions(*this);
    return kToolkitOk;
}

int Window::hideSheet() {
    if (mState->disposed) {
        return kWindowDisposed;
    }
    if (!isSheetClass(mState->windowClass)) {
        return kWindowNotSheet;
    }
    return hide();
}

// out is left alone unless the answer is 0. A parent that no longer exists counts as not shown as
// a sheet.
int Window::sheetParent(WindowRef& out) const {
    if (!isSheetClass(mState->windowClass)) {
        return kWindowNotSheet;
    }
    WindowRef parent = mState->sheetParent.lock();
    if (!parent || !isVisible()) {
        return kWindowNotSheet;
    }
    out = parent;
    return kToolkitOk;
}

WindowRef Window::attachedSheet() const {
    WindowRef sheet = mState->sheet.lock();
    return sheet && sheet->isVisible() ? sheet : nullptr;
}

ControlRef Window::rootControl() const {
    return mState->disposed ? nullptr : mState->root;
}

ControlRef Window::findControl(ControlId id) const {
    if (mState->disposed || !mState->root) {
        return nullptr;
    }
    for (Control* control : controlSubtree(*mState->root)) {
        if (control->id() == id) {
            return std::static_pointer_cast<Control>(control->shared_from_this());
        }
    }
    return nullptr;
}

int Window::findControl(ControlId id, ControlRef& out) const {
    ControlRef found = findControl(id);
    if (!found) {
        return kControlNotFound;
    }
    out = std::move(found);
    return kToolkitOk;
}

std::vector<ControlRef> Window::controls() const {
    if (mState->disposed || !mState->root) {
        return {};
    }
    return refsOf(controlSubtree(*mState->root));
}

ControlRef Window::focusedControl() const {
    if (mState->disposed) {
        return nullptr;
    }
    // GTK's focus may be on a widget inside a control, so the search climbs the parents until one
    // belongs to a control.
    for (GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(mState->gtkWindow)); focus != nullptr;
         focus = gtk_widget_get_parent(focus)) {
        if (Control* control = controlOfWidget(focus)) {
            return std::static_pointer_cast<Control>(control->shared_from_this());
        }
    }
    return nullptr;
}

// The button is checked at each call and not only when it is set, since it may have been disposed
// or embedded in another window in the meantime.
ControlRef Window::defaultButton() const {
    ControlRef button = mState->defaultButton.lock();
    return button && !button->isDisposed() && button->owner().get() == this ? button : nullptr;
}

ControlRef Window::cancelButton() const {
    ControlRef button = mState->cancelButton.lock();
    return button && !button->isDisposed() && button->owner().get() == this ? button : nullptr;
}

int Window::setDefaultButton(const ControlRef& button) {
    if (button && (button->owner().get() != this || button->kind() != ControlKind::PushButton)) {
        return kToolkitBadParameter;
    }
    mState->defaultButton = button;
    if (button && !mState->disposed) {
        GtkWidget* widget = controlWidget(*button);
        // GTK accepts a widget as the window's default only if it can be one, so this comes first.
        gtk_widget_set_can_default(widget, TRUE);
        gtk_window_set_default(GTK_WINDOW(mState->gtkWindow), widget);
    }
    return kToolkitOk;
}

int Window::setCancelButton(const ControlRef& button) {
    if (button && (button->owner().get() != this || button->kind() != ControlKind::PushButton)) {
        return kToolkitBadParameter;
    }
    mState->cancelButton = button;
    return kToolkitOk;
}

void Window::setClicksOnly(bool on) {
    mState->clicksOnly = on;
}
bool Window::clicksOnly() const {
    return mState->clicksOnly;
}

// Looks at the innermost click being dispatched, since clicks can nest. Marking it consumed means
// a second call for the same click answers kNotTracking. The release point is already known, so
// nothing waits here.
int Window::trackMouse(Point& where, int& result) {
    auto& clicks = toolkitGlobals().clicks;
    if (clicks.empty()) {
        return kNotTracking;
    }
    PendingClick* click = clicks.back();
    ControlRef control = click->control.lock();
    if (click->consumed || !control || control->owner().get() != this) {
        return kNotTracking;
    }
    click->consumed = true;
    where = click->release;
    result = kMouseTrackingReleased;
    return kToolkitOk;
}

// --- Window list ---------------------------------------------------------------

std::vector<WindowRef> allWindows() {
    // The caller gets a copy and can dispose windows while going through it.
    return toolkitGlobals().windows;
}

WindowRef findWindow(std::string_view name) {
    const auto& windows = toolkitGlobals().windows;
    // New windows are added at the end, so going backwards finds the newest of several with the
    // same name.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->name() == name) {
            return *it;
        }
    }
    return nullptr;
}

// The highest serial among the visible windows wins. If A was shown with serial 4 and B with 5,
// selecting A gives it 6 and puts it in front again.
WindowRef frontWindow() {
    WindowRef front;
    for (const auto& window : toolkitGlobals().windows) {
        if (window->isVisible() &&
            (!front || window->internals().frontSerial > front->internals().frontSerial)) {
            front = window;
        }
    }
    return front;
}

} // namespace platform
