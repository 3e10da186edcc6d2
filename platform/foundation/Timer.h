#pragma once

// One-shot timers on the main run loop (RunLoop.h). A timer fires once, on a turn
// of whichever loop is running then (the outermost run or any nested modal loop),
// no earlier than its delay after it was installed. After firing it stays
// installed, spent, until it is removed, so a callback may remove the timer that
// fired and install a new one (the usual way to poll: a 10 ms timer re-armed from
// its own callback). A removed timer never fires.
//
// Use:
//   platform::TimerRef timer = platform::Timer::install(std::chrono::milliseconds(10),
//       [](platform::Timer& fired) { fired.remove(); ... });

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// The status of removing a timer that is not installed (removed already).
constexpr int kTimerNotInstalled = -7730;

class Timer;
using TimerRef = std::shared_ptr<Timer>;

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer& timer)>;

    // Installs a timer that calls callback once, delay from now (a negative delay
    // counts as 0). The loop keeps the timer until it fires or is removed, so the
    // caller may drop the handle.
    static TimerRef install(std::chrono::microseconds delay, Callback callback);

    // Takes the timer off the loop: answers 0, or kTimerNotInstalled when it was
    // removed already. Allowed inside its own callback.
    int remove();

    // Installed and not removed (it may have fired already).
    bool installed() const { return mInstalled; }
    // It has fired.
    bool fired() const { return mFired; }

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    Timer() = default;
    static int onTimeout(void* data);

    Callback mCallback;
    unsigned mSourceId = 0;
    bool mInstalled = false;
    bool mFired = false;
};

} // namespace platform
