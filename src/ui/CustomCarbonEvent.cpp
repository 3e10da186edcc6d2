/*
 * Builds a command event bound to one window, lets callers add parameters or a target, then queues
 * it and wakes the main loop. A missing window leaves the object permanently invalid, and the
 * other methods check for that before they touch the event.
 */
#include "ui/CustomCarbonEvent.h"

#include "platform/toolkit/ToolkitStatus.h"
#include "ui/EventHack.h"

CustomCarbonEvent::CustomCarbonEvent(const platform::CommandRecord& command,
                                     platform::WindowRef window, platform::EventClass eventClass,
                                     platform::EventKind kind)
    : mWindow(std::move(window)) {
    if (!mWindow)
        return;
    mEvent = std::make_unique<platform::Event>(eventClass, kind);
    mEvent->setParameter(platform::kEventParamDirectObject, command);
    mValid = true;
}

int CustomCarbonEvent::addParameter(platform::FourCharCode name, platform::EventParameter value) {
    if (!mValid)
        return platform::kToolkitBadParameter;
    mEvent->setParameter(name, std::move(value));
    return 0;
}

int CustomCarbonEvent::setEventTarget(const std::shared_ptr<platform::EventTarget>& target) {
    if (!mValid || !target)
        return platform::kToolkitBadParameter;
    // Held weakly, so a queued event does not keep its target alive.
    mEvent->setParameter(platform::kEventParamPostTarget,
                         std::weak_ptr<platform::EventTarget>(target));
    return 0;
}

int CustomCarbonEvent::send(platform::EventPriority priority) {
    if (!mValid || mWindow->isDisposed())
        return platform::kToolkitBadParameter;
    const int status = platform::postEvent(*mWindow, *mEvent, priority);
    // The wake-up follows the post, so the loop finds the event already queued; it happens
    // whatever status the post gave.
    gEventHack.wakeHack();
    return status;
}
