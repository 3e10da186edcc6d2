/*
 * Carries a click from the input side to its effect, and supplies the default handling of click
 * and draw events. deliverClick puts a PendingClick on a global stack and sends the click event;
 * if that reaches controlDefaultHandling, defaultClick takes the part and choice from the top
 * record, changes the control and sends the hit, or opens a pop-up's menu. sendHit may follow with
 * the control's command, sent to the window. Drawing uses a similar stack, whose top record holds
 * the port. The click records are locals of deliverClick, so pointers to them hold only while the
 * event is being sent.
 */
#include "platform/toolkit/gtk/ControlBehaviour.h"

#include "platform/toolkit/DrawingPort.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowState.h"

namespace platform {

namespace {

// Where the button went up: the pointer of the GTK event being handled when it is a
// release in this window, else the control's centre (a key press, an input call).
Point releasePoint(Control& control, Window& window) {
    Rect bounds = control.bounds();
    Point centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    // GTK hands out a copy of the event, which has to be freed; the return above this point of use
    // has none to free.
    GdkEvent* event = gtk_get_current_event();
    if (event == nullptr) {
        return centre;
    }
    Point point = centre;
    GtkWidget* gtkWindow = window.internals().gtkWindow;
    GdkWindow* gdkWindow = gtkWindow ? gtk_widget_get_window(gtkWindow) : nullptr;
    double rootX = 0;
    double rootY = 0;
    if (gdk_event_get_event_type(event) == GDK_BUTTON_RELEASE && gdkWindow != nullptr &&
        gdk_event_get_root_coords(event, &rootX, &rootY)) {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(gdkWindow, &originX, &originY);
        // Root coordinates count from the screen's corner, so the window's origin is subtracted: a
        // release at (500, 300) with the origin at (400, 250) gives (100, 50).
        point = Point{static_cast<int>(rootX) - originX, static_cast<int>(rootY) - originY};
    }
    gdk_event_free(event);
    return point;
}

PendingClick* clickFor(const Control& control) {
    auto& clicks = toolkitGlobals().clicks;
    if (clicks.empty()) {
        return nullptr;
    }
    // Only the innermost click counts. When a handler of one click delivers another, the outer
    // record is hidden until the inner one is popped, and a control that isn't the top one gets
    // null.
    PendingClick* click = clicks.back();
    return click->control.lock().get() == &control ? click : nullptr;
}

DrawInProgress* drawFor(const Control& control) {
    auto& draws = toolkitGlobals().draws;
    return !draws.empty() && draws.back()->control == &control ? draws.back() : nullptr;
}

int defaultClick(Control& control, PendingClick& click) {
    WindowRef window = control.owner();
    if (!window || window->clicksOnly()) {
        return kEventNotHandled;
    }
    if (click.consumed) {
        return kEventHandled; // a handler tracked the press itself
    }
    switch (control.kind()) {
    case ControlKind::PushButton:
        // Set before anything that runs handlers; deliverClick returns this flag, so it tells
        // whether the default action ran, not whether the event was handled.
        click.defaultRan = true;
        // Highlights and releases the button once, so the press is shown even when it came from a
        // key or an input call.
        control.hilite(kControlPartButton);
        control.hilite(kControlPartNone);
        sendHit(control, kControlPartButton);
        return kEventHandled;
    case ControlKind::CheckBox:
        click.defaultRan = true;
        // Any value other than 0 counts as on: 0 becomes 1, while 1 or 2 becomes 0.
        control.setValue(control.value() == 0 ? 1 : 0);
        if (!control.isDisposed()) {
            sendHit(control, kControlPartCheckBox);
        }
        return kEventHandled;
    case ControlKind::RadioGroup:
        click.defaultRan = true;
        control.setValue(click.choice);
        if (!control.isDisposed()) {
            sendHit(control, kControlPartRadioButton);
        }
        return kEventHandled;
    case ControlKind::ScrollBar:
        click.defaultRan = true;
        // Only the thumb brings a new value in choice; for other parts the value is left alone and
        // the hit names the part.
        if (click.part == kControlPartThumb) {
            control.setValue(click.choice);
        }
        if (!control.isDisposed()) {
            sendHit(control, click.part);
        }
        return kEventHandled;
    case ControlKind::PopupButton:
        click.defaultRan = true;
        if (Menu* menu = control.menu()) {
            openMenu(*menu); // the hit follows the choice of an item
        }
        return kEventHandled;
    default:
        return kEventNotHandled;
    }
}

} // namespace

bool controlTakesInput(const Control& control) {
    WindowRef window = control.owner();
    // The window is tested first because the owner can be gone, and windowTakesInput needs one to
    // look at.
    return window && windowTakesInput(*window) && control.isVisible() && control.acceptsInput();
}

bool deliverClick(Control& control, ControlPart part, std::int32_t choice) {
    if (control.isDisposed()) {
        return false;
    }
    // Holds the control through the whole send, since a handler may drop the last other reference.
    // The control must already be owned by a shared_ptr.
    ControlRef keep = std::static_pointer_cast<Control>(control.shared_from_this());
    if (!controlTakesInput(control)) {
        return false;
    }
    WindowRef window = control.owner();
    PendingClick click;
    click.control = keep;
    click.release = releasePoint(control, *window);
    click.part = part;
    click.choice = choice;
    auto& clicks = toolkitGlobals().clicks;
    clicks.push_back(&click);
    Event event(kEventClassControl, kEventControlClick);
    event.setParameter(kEventParamDirectObject, std::weak_ptr<Control>(keep));
    sendEvent(control, event);
    // Removes this call's own record: nested deliveries push and pop in pairs, so it is on top
    // again here.
    clicks.pop_back();
    return click.defaultRan;
}

int controlDefaultHandling(Control& control, Event& event) {
    if (event.eventClass() != kEventClassControl) {
        return kEventNotHandled;
    }
    switch (event.kind()) {
    case kEventControlClick:
        if (PendingClick* click = clickFor(control)) {
            return defaultClick(control, *click);
        }
        return kEventNotHandled; // a click sent by code has no press to track
    case kEventControlDraw:
        if (DrawInProgress* draw = drawFor(control)) {
            // Recorded even without a callback, so whoever started the drawing can tell that the
            // default was reached.
            draw->defaultWanted = true;
            auto& callback = control.internals().drawCallback;
            if (callback) {
                auto keep = callback; // the callback may replace itself
                keep(control, *draw->port);
            }
            return kEventHandled;
        }
        return kEventNotHandled;
    default:
        return kEventNotHandled;
    }
}

void sendHit(Control& control, ControlPart part) {
    ControlRef keep = std::static_pointer_cast<Control>(control.shared_from_this());
    Event hit(kEventClassControl, kEventControlHit);
    hit.setParameter(kEventParamDirectObject, std::weak_ptr<Control>(keep));
    hit.setParameter(kEventParamControlPart, static_cast<std::int32_t>(part));
    int result = sendEvent(control, hit);
    // The command is a fallback: it goes out only if the hit was left unhandled, the control
    // survived its handlers and the command isn't 0.
    if (result != kEventNotHandled || control.isDisposed() || control.command() == 0) {
        return;
    }
    WindowRef window = control.owner();
    if (window && !window->isDisposed()) {
        Event command = Event::command(control.command());
        sendEvent(*window, command);
    }
}

void sendValueChanged(Control& control) {
    // Keeps the control alive while handlers run, as the event itself holds only a weak reference.
    ControlRef keep = std::static_pointer_cast<Control>(control.shared_from_this());
    Event changed(kEventClassControl, kEventControlValueFieldChanged);
    changed.setParameter(kEventParamDirectObject, std::weak_ptr<Control>(keep));
    sendEvent(control, changed);
}

} // namespace platform
