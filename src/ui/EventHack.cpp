#include "ui/EventHack.h"

#include "platform/foundation/RunLoop.h"

namespace {

// Whether testHack() has set the wake-up up; main thread only.
bool gHackMade = false;

constexpr int kHackMadeAlready = -1;

} // namespace

EventHack gEventHack;

EventHack::EventHack() {
    testHack();
}

int EventHack::testHack() {
    if (gHackMade)
        return kHackMadeAlready;
    // The main loop's own wake-up serves: no source of our own is needed.
    gHackMade = true;
    return 0;
}

void EventHack::wakeHack() {
    if (gHackMade)
        platform::RunLoop::wakeUp();
}
