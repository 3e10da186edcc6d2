/*
 * Keeps the handler registrations of each target and carries events along them. A dispatch first
 * flattens the whole route into a list of steps that hold their entries and targets strongly, then
 * walks that list, so handlers may install or remove registrations while it runs. An entry is
 * shared by its target's list and the running chains, while the caller's registration only watches
 * it; the removed flag is how a removal reaches a chain built earlier. callNextHandler re-enters
 * the same walk one step further on and marks the chain as ended for the outer walk.
 */
#include "platform/toolkit/EventTarget.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlBehaviour.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <algorithm>
#include <optional>

namespace platform {

// One registration. It points back to its target weakly, because the target owns the entry and a
// strong pointer would make a cycle that frees neither.
struct EventTarget::HandlerEntry {
    EventHandlerFunction function;
    std::vector<EventType> types;
    void* userData = nullptr;
    std::weak_ptr<EventTarget> target;
    // Set when the entry leaves its target's list. A chain may still hold the entry then, and
    // runFrom checks this flag before calling it.
    bool removed = false;

    bool handles(const EventType& type) const {
        return std::find(types.begin(), types.end(), type) != types.end();
    }
};

// What the caller holds. The weak pointer means that keeping it does not keep the function alive;
// once the target and the running chains let go of the entry, lock() answers null.
class EventHandlerRegistration {
public:
    std::weak_ptr<EventTarget::HandlerEntry> entry;
};

namespace {

class ApplicationTarget final : public EventTarget {
public:
    ApplicationTarget() : EventTarget(TargetKind::Application) {}
};

// The casts rely on targetKind() naming the real class. The application counts as never disposed.
bool targetDisposed(const EventTarget& target) {
    switch (target.targetKind()) {
    case EventTarget::TargetKind::Window:
        return static_cast<const Window&>(target).isDisposed();
    case EventTarget::TargetKind::Control:
        return static_cast<const Control&>(target).isDisposed();
    case EventTarget::TargetKind::Application:
        break;
    }
    return false;
}

} // namespace

EventTarget::~EventTarget() {
    removeAllEventHandlers();
}

int EventTarget::installEventHandler(EventHandlerFunction handler, std::vector<EventType> types,
                                     void* userData, EventHandlerRef* registration) {
    if (!handler || types.empty()) {
        return kToolkitBadParameter;
    }
    if (targetDisposed(*this)) {
        return kWindowDisposed;
    }
    auto entry = std::make_shared<HandlerEntry>();
    entry->function = std::move(handler);
    entry->types = std::move(types);
    entry->userData = userData;
    // Empty unless a shared_ptr already owns the target, and removeEventHandler needs it to find
    // the list again.
    entry->target = weak_from_this();
    mHandlers.push_back(entry);
    if (registration != nullptr) {
        auto made = std::make_shared<EventHandlerRegistration>();
        made->entry = entry;
        *registration = std::move(made);
    }
    return kToolkitOk;
}

std::size_t EventTarget::eventHandlerCount() const {
    return mHandlers.size();
}

void EventTarget::removeAllEventHandlers() {
    for (auto& entry : mHandlers) {
        entry->removed = true;
    }
    mHandlers.clear();
}

int removeEventHandler(const EventHandlerRef& registration) {
    if (!registration) {
        return kToolkitBadParameter;
    }
    auto entry = registration->entry.lock();
    if (!entry || entry->removed) {
        return kEventHandlerNotInstalled;
    }
    // Marked before the list is touched, so a dispatch that already holds the entry skips it.
    entry->removed = true;
    auto target = entry->target.lock();
    if (!target) {
        return kEventHandlerNotInstalled;
    }
    auto& handlers = target->mHandlers;
    // Compares entry pointers, so another registration of the same function stays.
    handlers.erase(std::remove(handlers.begin(), handlers.end(), entry), handlers.end());
    return kToolkitOk;
}

EventTarget& applicationEventTarget() {
    // Held by a shared_ptr because addHandlers calls shared_from_this(), which throws on an object
    // without such an owner.
    static std::shared_ptr<EventTarget> application = std::make_shared<ApplicationTarget>();
    return *application;
}

// --- Dispatch ------------------------------------------------------------------

struct EventHandlerCall::Chain {
    struct Step {
        std::shared_ptr<EventTarget::HandlerEntry> entry; // null for the default handling
        std::shared_ptr<EventTarget> target;
    };
    std::vector<Step> steps;
    // Index of the step whose handler was called last; callNextHandler starts from the one after
    // it.
    std::size_t current = 0;
    std::optional<std::size_t> endedAt; // a handler that ran the rest itself
    WindowRef window;                   // when it is disposed, the rest is skipped
};

class EventDispatcher {
public:
    static int send(EventTarget& target, Event& event);
    static int runFrom(EventHandlerCall::Chain& chain, std::size_t from, Event& event);

private:
    static void addHandlers(EventHandlerCall::Chain& chain, EventTarget& target,
                            const Event& event);
};

// Appends the handlers of one target that match the event. The list is oldest first, so it is read
// backwards: with A, B and C installed in that order and B not matching, the steps are C, then A.
void EventDispatcher::addHandlers(EventHandlerCall::Chain& chain, EventTarget& target,
                                  const Event& event) {
    auto self = target.shared_from_this();
    for (auto it = target.mHandlers.rbegin(); it != target.mHandlers.rend(); ++it) {
        if ((*it)->handles(event.type())) {
            chain.steps.push_back({*it, self});
        }
    }
}

int EventDispatcher::send(EventTarget& target, Event& event) {
    if (targetDisposed(target)) {
        return kEventNotHandled;
    }
    EventHandlerCall::Chain chain;
    switch (target.targetKind()) {
    case EventTarget::TargetKind::Control: {
        auto& control = static_cast<Control&>(target);
        chain.window = control.owner();
        addHandlers(chain, control, event);
        // The null entry marks the place of the default handling, after the control's own handlers
        // and before those of its embedders.
        if (event.eventClass() == kEventClassControl) {
            chain.steps.push_back({nullptr, control.shared_from_this()});
        }
        for (ControlRef up = control.embedder(); up; up = up->embedder()) {
            addHandlers(chain, *up, event);
        }
        if (chain.window) {
            addHandlers(chain, *chain.window, event);
        }
        break;
    }
    case EventTarget::TargetKind::Window:
        chain.window = std::static_pointer_cast<Window>(target.shared_from_this());
        addHandlers(chain, target, event);
        break;
    case EventTarget::TargetKind::Application:
        break;
    }
    addHandlers(chain, applicationEventTarget(), event);

    // Optional because a chain for the application, or for a control without an owner, has no
    // window to guard.
    std::optional<WindowDispatchGuard> guard;
    if (chain.window) {
        guard.emplace(chain.window);
    }
    return runFrom(chain, 0, event);
}

// Runs the steps from index from onwards until one gives an answer other than kEventNotHandled.
// Window disposal is checked before each step, so a handler that disposes the window and answers
// handled still has its answer returned.
int EventDispatcher::runFrom(EventHandlerCall::Chain& chain, std::size_t from, Event& event) {
    for (std::size_t i = from; i < chain.steps.size(); ++i) {
        if (chain.window && chain.window->isDisposed()) {
            return kEventNotHandled;
        }
        auto& step = chain.steps[i];
        int result;
        if (!step.entry) {
            auto& control = static_cast<Control&>(*step.target);
            if (control.isDisposed()) {
                continue;
            }
            result = controlDefaultHandling(control, event);
        } else {
            if (step.entry->removed) {
                continue;
            }
            chain.current = i;
            EventHandlerCall call(chain);
            // The step keeps the entry, so the function survives its own removal.
            result = step.entry->function(call, event, step.entry->userData);
            // This handler already ran the later steps through callNextHandler, so its answer is
            // final even when it is kEventNotHandled; going on would run them twice.
            if (chain.endedAt == i) {
                return result;
            }
        }
        if (result != kEventNotHandled) {
            return result;
        }
    }
    return kEventNotHandled;
}

// The index is copied first because the nested run overwrites mChain.current. In a chain of three,
// a handler at step 0 runs steps 1 and 2 here, then endedAt becomes 0 and the outer loop stops at
// step 0. It is set after the nested run, since a handler in there may have set it to its own
// index.
int EventHandlerCall::callNextHandler(Event& event) {
    std::size_t current = mChain.current;
    int result = EventDispatcher::runFrom(mChain, current + 1, event);
    mChain.endedAt = current;
    return result;
}

int sendEvent(EventTarget& target, Event& event) {
    return EventDispatcher::send(target, event);
}

} // namespace platform
