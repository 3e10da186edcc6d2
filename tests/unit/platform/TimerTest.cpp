/*
 * Tests one-shot timers that fire while the run loop is being run. A timer that has fired stays
 * installed until remove() is called, and repeating means installing a new timer from the
 * callback.
 */
#include "platform/foundation/Timer.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

TEST(Timer, ReArmedFromItsCallbackItFiresAgainNoEarlierThanItsDelay) {
    std::vector<Clock::time_point> fired;
    Clock::time_point armed = Clock::now();
    std::vector<Clock::time_point> armedAt{armed};
    // Held in a std::function so that the lambda can capture poll by reference and install it
    // again; poll must outlive the loop run below.
    std::function<void(Timer&)> poll = [&](Timer& timer) {
        fired.push_back(Clock::now());
        EXPECT_EQ(timer.remove(), 0); // the callback removes the timer that fired
        if (fired.size() < 3) {
            armedAt.push_back(Clock::now());
            Timer::install(10ms, poll);
        }
    };
    Timer::install(10ms, poll);
    EXPECT_TRUE(RunLoop::runUntil([&] { return fired.size() == 3; }, 2s));
    ASSERT_EQ(fired.size(), 3u);
    for (std::size_t i = 0; i < fired.size(); ++i) {
        // The arming time is taken before install(), so the measured gap cannot come out shorter
        // than the real wait.
        EXPECT_GE(fired[i] - armedAt[i], 10ms) << i;
    }
}

TEST(Timer, ARemovedTimerNeverFires) {
    bool fired = false;
    TimerRef timer = Timer::install(5ms, [&](Timer&) { fired = true; });
    EXPECT_EQ(timer->remove(), 0);
    EXPECT_EQ(timer->remove(), kTimerNotInstalled);
    // Runs well past the 5 ms delay, so a timer still queued would have fired.
    RunLoop::runFor(30ms);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(timer->installed());
}

TEST(Timer, AFiredTimerStaysInstalledUntilRemoved) {
    int calls = 0;
    TimerRef timer = Timer::install(0ms, [&](Timer&) { ++calls; });
    EXPECT_TRUE(RunLoop::runUntil([&] { return calls == 1; }, 1s));
    EXPECT_TRUE(timer->fired());
    EXPECT_TRUE(timer->installed());
    RunLoop::runFor(10ms);
    EXPECT_EQ(calls, 1); // one-shot
    EXPECT_EQ(timer->remove(), 0);
}

TEST(Timer, TheLoopKeepsATimerWhoseHandleWasDropped) {
    bool fired = false;
    // The returned handle is dropped at once, so the loop itself must keep the timer alive.
    Timer::install(1ms, [&](Timer& timer) {
        fired = true;
        timer.remove();
    });
    EXPECT_TRUE(RunLoop::runUntil([&] { return fired; }, 1s));
}

} // namespace
