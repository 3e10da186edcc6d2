#pragma once

// A command event posted to a window: the address strip tells the panel this way
// that the two-way check box or the address changed, also while a modal loop runs.
//
// Use:
//   CustomCarbonEvent event(platform::CommandRecord{0, platform::fourCharCode("IPcb")},
//                           ownerWindow, platform::kEventClassCommand,
//                           platform::kEventCommandProcess);
//   event.send(platform::EventPriority::High);
//
// The event is dispatched to the window's handlers on a later turn of whichever
// loop runs; an event whose window is gone by then is dropped.

#include "platform/toolkit/Event.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Window.h"

#include <memory>

class CustomCarbonEvent {
public:
    // With a window: an event of the class and kind, stamped with the current
    // time, whose direct object is the command; without one the event is not
    // valid.
    CustomCarbonEvent(const platform::CommandRecord& command, platform::WindowRef window,
                      platform::EventClass eventClass, platform::EventKind kind);

    CustomCarbonEvent(const CustomCarbonEvent&) = delete;
    CustomCarbonEvent& operator=(const CustomCarbonEvent&) = delete;

    // Sets (or replaces) a parameter: 0, or -50 when the event is not valid.
    int addParameter(platform::FourCharCode name, platform::EventParameter value);
    // Sets the target the event is posted to: 0, or -50 when the event is not
    // valid or there is no target.
    int setEventTarget(const std::shared_ptr<platform::EventTarget>& target);

    // Posts the event to the window with the priority and wakes the main loop:
    // 0, or -50 when the event is not valid or the window is gone.
    int send(platform::EventPriority priority);

    bool IsValid() const { return mValid; }
    const platform::Event* GetEvent() const { return mEvent.get(); }

private:
    platform::WindowRef mWindow;
    bool mValid = false;
    std::unique_ptr<platform::Event> mEvent;
};
