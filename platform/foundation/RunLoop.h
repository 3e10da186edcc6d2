#pragma once

// The main run loop: GLib's default main context, the one GTK runs. Timers,
// idle callbacks, file-descriptor sources, the toolkit's posted events and its
// modal loops all take their turns on it, on the main thread. There is a single
// loop mode: a source added here fires in the outermost run and in every nested
// run (a modal loop is a nested run).
//
// Use:
//   auto watch = platform::RunLoopSource::watchFd(fd, platform::kFdReadable,
//                                                  [](int fd, unsigned events) { ...; return true;
//                                                  });
//   platform::RunLoop::run();          // until some callback calls RunLoop::stop()
//   watch.remove();
//
// None of this needs a display; the toolkit (platform/toolkit) adds its windows
// and events to the same context.

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class RunLoop {
public:
    // Runs the loop until stop() is called from one of its callbacks. Runs nest:
    // a callback may call run() again, and stop() ends the innermost run.
    static void run();

    // Ends the innermost run() once the callback that called stop() returns.
    // Outside any run() it does nothing.
    static void stop();

    // The number of run() calls in progress (the toolkit's modal loops count
    // apart: ModalLoop.h).
    static int depth();

    // Dispatches every source that is ready now, again and again, until none is
    // (a timer that is not due yet does not count). Answers the number of
    // dispatches. At most maxDispatches are made, so a source that keeps itself
    // ready cannot hang the caller.
    static int runUntilIdle(int maxDispatches = 100000);

    // Runs the loop until done() answers true (checked after every dispatch and at
    // the start) or the time-out passes. Answers done()'s last answer.
    static bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // Runs the loop for the given time, dispatching whatever becomes ready.
    static void runFor(std::chrono::milliseconds duration);

    // Makes a sleeping loop take a turn (safe from any thread).
    static void wakeUp();
};

// Events a file-descriptor source waits for and reports.
constexpr unsigned kFdReadable = 0x1;
constexpr unsigned kFdWritable = 0x4;
constexpr unsigned kFdError = 0x8;
constexpr unsigned kFdHangUp = 0x10;

// A callback source on the main loop: an idle callback, a file-descriptor watch or
// a signal watch.
// The handle does not own the source: dropping it leaves the source installed;
// remove() takes it off the loop (also from inside its own callback). A callback
// that answers false removes its source too.
class RunLoopSource {
public:
    RunLoopSource() = default;

    // Calls callback on every turn of the loop in which nothing more urgent is
    // ready, until it answers false or the source is removed.
    static RunLoopSource idle(std::function<bool()> callback);

    // Calls callback(fd, events) whenever fd is ready for one of the events
    // (kFdReadable, kFdWritable; errors and hang-ups are always reported), until it
    // answers false or the source is removed. The descriptor stays the caller's.
    static RunLoopSource watchFd(int fd, unsigned events,
                                 std::function<bool(int fd, unsigned events)> callback);

    // Calls callback on the main loop each time the process receives signum (one of
    // SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGWINCH), in place of the signal's
    // default action, until it answers false or the source is removed.
    static RunLoopSource signal(int signum, std::function<bool()> callback);

    // Takes the source off the loop; its callback never runs again. Answers false
    // when it was removed already (or never installed).
    bool remove();

    // Whether the source is still on the loop.
    bool installed() const;

    struct State;

private:
    explicit RunLoopSource(std::shared_ptr<State> state) : mState(std::move(state)) {}
    std::shared_ptr<State> mState;
};

} // namespace platform
