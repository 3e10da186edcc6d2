#pragma once

// Event targets and their handlers. The application, every window and every control
// is a target; each keeps a list of handlers, each registered for a list of event
// types with the caller's user data.
//
// Dispatch (sendEvent, and every event the toolkit sends itself):
//  * On one target the newest registration runs first.
//  * A control event sent to a control goes to the control's handlers, then to the
//    control's default handling (see below), then to the handlers of the controls
//    that embed it (innermost first), then to its window's, then to the
//    application's.
//  * Any other event sent to a control goes the same way without the default
//    handling; an event sent to a window goes to the window's handlers, then the
//    application's.
//  * A handler answers kEventHandled (0) to stop the event, or kEventNotHandled
//    (-9874) to pass it on; any answer other than -9874 stops it and is what
//    sendEvent answers. -9874 from everyone answers -9874.
//  * A handler may call call.callNextHandler(event) to run the rest of the chain
//    now; the chain then ends with that handler's own answer.
//  * Registrations made during a dispatch do not see that event; registrations
//    removed during it are skipped. When the window of the target is disposed
//    during a dispatch, the handlers still due are skipped.
//
// Default handling of a click (docs/toolkit.md, "Clicks"): a push button, check
// box, radio group or scroll bar turns the click into a hit, a check box toggles
// first, a pop-up button opens its menu (the hit follows the choice); the hit goes
// through the chain above, and when everyone passed it on the control's command,
// if it has one, goes to its window as a command event. A default that ran answers
// handled, so a window's handlers see a click only for controls without one (or in
// a window set to clicks only).
//
// Callback lifetime: a registration keeps its own copy of the function. Removing one
// registration never affects another made with the same function. A control's and a
// window's registrations end when it is disposed.

#include "platform/toolkit/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class EventHandlerCall;

// A handler: answers kEventHandled or kEventNotHandled.
using EventHandlerFunction =
    std::function<int(EventHandlerCall& call, Event& event, void* userData)>;

class EventHandlerRegistration;
using EventHandlerRef = std::shared_ptr<EventHandlerRegistration>;

class EventTarget : public std::enable_shared_from_this<EventTarget> {
public:
    virtual ~EventTarget();
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;

    // Registers handler for the event types, with userData passed to every call.
    // Answers 0 (and the registration in *registration when given), or
    // kToolkitBadParameter for an empty function or no types, kWindowDisposed on a
    // disposed target.
    int installEventHandler(EventHandlerFunction handler, std::vector<EventType> types,
                            void* userData = nullptr, EventHandlerRef* registration = nullptr);

    // Number of live registrations (for tests).
    std::size_t eventHandlerCount() const;

    // Which kind of target this is.
    enum class TargetKind { Application, Window, Control };
    TargetKind targetKind() const { return mTargetKind; }

    // Drops every registration of this target (the toolkit does so when the target
    // is disposed).
    void removeAllEventHandlers();

    struct HandlerEntry;

protected:
    explicit EventTarget(TargetKind kind) : mTargetKind(kind) {}

private:
    friend class EventDispatcher;
    friend int removeEventHandler(const EventHandlerRef& registration);
    TargetKind mTargetKind;
    std::vector<std::shared_ptr<HandlerEntry>> mHandlers; // oldest first
};

// Removes a registration: 0, or kEventHandlerNotInstalled when it was removed
// already or its target was disposed. A null registration is kToolkitBadParameter.
int removeEventHandler(const EventHandlerRef& registration);

// The application's target: the last stop of every event.
EventTarget& applicationEventTarget();

// Passed to every handler call.
class EventHandlerCall {
public:
    // Runs the handlers and default handling after the current one now and answers
    // their result; the dispatch then ends with the current handler's answer.
    int callNextHandler(Event& event);

    struct Chain;
    explicit EventHandlerCall(Chain& chain) : mChain(chain) {}

private:
    Chain& mChain;
};

} // namespace platform
