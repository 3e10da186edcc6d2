#pragma once

// Wakes the main run loop after an event is posted to it, so that the event is
// dispatched without waiting for other input (CustomCarbonEvent::send calls it).
// Set up once per process, when the plug-in is loaded (gEventHack).

class EventHack {
public:
    // Calls testHack().
    EventHack();

    // Sets the wake-up up for the process: 0 the first time, -1 at every later
    // call (it is set up already).
    int testHack();

    // Wakes the main run loop when the wake-up is set up.
    void wakeHack();
};

// The process-wide object, made when the plug-in is loaded.
extern EventHack gEventHack;
