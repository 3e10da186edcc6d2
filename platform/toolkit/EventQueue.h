#pragma once

// Sending and posting events. Sending dispatches at once (EventTarget.h) and
// answers the result. Posting queues the event for its target: it is dispatched
// on a later turn of whichever loop runs then (the main loop or any modal loop),
// higher priority first and first in, first out within a priority. Posting from a
// handler never dispatches at once. An event whose target is gone by then is
// dropped.

#include "platform/toolkit/Event.h"
#include "platform/toolkit/EventTarget.h"

#include <cstddef>

namespace platform {

enum class EventPriority { Low = 0, Standard = 1, High = 2 };

// Dispatches event to target now; answers the handler's result (kEventNotHandled
// when nobody handled it).
int sendEvent(EventTarget& target, Event& event);

// Queues event for the target named by its kEventParamPostTarget parameter: 0, or
// kToolkitBadParameter when it has none (or it is gone). The loop is woken, so a
// sleeping loop takes the event at once.
int postEvent(const Event& event, EventPriority priority = EventPriority::Standard);

// Sets the event's post target to target and queues it.
int postEvent(EventTarget& target, Event event, EventPriority priority = EventPriority::Standard);

// Number of posted events not dispatched yet (for tests).
std::size_t postedEventCount();

} // namespace platform
