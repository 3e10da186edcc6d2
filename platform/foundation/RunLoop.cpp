/*
 * Turns GLib's default main context and puts callback sources on it. Each run() pushes its own
 * GMainLoop onto one shared stack, where stop() finds the innermost; runUntilIdle(), runUntil()
 * and runFor() iterate the context directly and leave that stack alone. A RunLoopSource handle and
 * GLib share one State, whose installed flag decides whether the callback may still run, so a
 * source can end from either side.
 */
#include "platform/foundation/RunLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <vector>

namespace platform {

namespace {

// The loops of run() calls in progress, innermost last.
std::vector<GMainLoop*>& runStack() {
    static std::vector<GMainLoop*> stack;
    return stack;
}

} // namespace

void RunLoop::run() {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    runStack().push_back(loop);
    g_main_loop_run(loop);
    runStack().pop_back();
    g_main_loop_unref(loop);
}

void RunLoop::stop() {
    if (!runStack().empty()) {
        // Quitting only marks the loop; its entry stays until run() returns, so a second stop() in
        // the same callback hits the same loop.
        g_main_loop_quit(runStack().back());
    }
}

int RunLoop::depth() {
    return static_cast<int>(runStack().size());
}

int RunLoop::runUntilIdle(int maxDispatches) {
    int dispatches = 0;
    // One count is one iteration, which may dispatch several ready sources of equal priority.
    while (dispatches < maxDispatches && g_main_context_iteration(nullptr, FALSE)) {
        ++dispatches;
    }
    return dispatches;
}

namespace {

int wakeOnly(void*) {
    return G_SOURCE_REMOVE;
}

} // namespace

bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const gint64 deadline = g_get_monotonic_time() + timeout.count() * 1000;
    while (!done()) {
        // Microseconds are rounded up to whole milliseconds for the timer: 1500 left gives 2, and
        // 400 gives 1 rather than 0, which would make the loop spin up to the deadline.
        gint64 remaining = deadline - g_get_monotonic_time();
        if (remaining <= 0) {
            return done();
        }
        // A timer of our own wakes the blocking iteration at the deadline at the latest.
        guint wake =
            g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>((remaining + 999) / 1000),
                               wakeOnly, nullptr, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        // A timer that fired was removed by wakeOnly()'s answer, so the lookup finds nothing. If
        // another source ended the wait, the timer is still pending and must go, or each turn
        // would leave one behind.
        GSource* source = g_main_context_find_source_by_id(nullptr, wake);
        if (source != nullptr) {
            g_source_destroy(source);
        }
    }
    return true;
}

void RunLoop::runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
}

void RunLoop::wakeUp() {
    g_main_context_wakeup(nullptr);
}

// --- Sources -------------------------------------------------------------------

struct RunLoopSource::State {
    // Use it only while installed is true: GLib may give a destroyed source's id to a new one.
    guint id = 0;
    bool installed = false;
    std::function<bool()> idle; // also the signal watch's callback
    std::function<bool(int, unsigned)> fdCallback;
};

namespace {

using StateRef = std::shared_ptr<RunLoopSource::State>;

// GLib holds one reference to the state while the source is on the loop.
void releaseState(void* data) {
    auto* holder = static_cast<StateRef*>(data);
    (*holder)->installed = false;
    delete holder;
}

// An idle or signal source's turn.
int onCallback(void* data) {
    StateRef state = *static_cast<StateRef*>(data); // kept while the callback runs
    if (!state->installed) {
        return G_SOURCE_REMOVE;
    }
    // The flag is read after the callback, which may have called remove(): answering true then
    // still ends the source.
    return state->idle() && state->installed ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

int onFd(int fd, GIOCondition condition, void* data) {
    StateRef state = *static_cast<StateRef*>(data);
    if (!state->installed) {
        return G_SOURCE_REMOVE;
    }
    bool keep = state->fdCallback(fd, static_cast<unsigned>(condition));
    return keep && state->installed ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

} // namespace

RunLoopSource RunLoopSource::idle(std::function<bool()> callback) {
    auto state = std::make_shared<State>();
    state->idle = std::move(callback);
    state->installed = true;
    state->id =
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, onCallback, new StateRef(state), releaseState);
    return RunLoopSource(state);
}

RunLoopSource RunLoopSource::watchFd(int fd, unsigned events,
                                     std::function<bool(int, unsigned)> callback) {
    auto state = std::make_shared<State>();
    state->fdCallback = std::move(callback);
    state->installed = true;
    // Other bits are dropped: 0x1 | 0x2 keeps 0x1 and becomes 0x19 with the error and hang-up
    // bits. The cast relies on the constants matching GIOCondition.
    unsigned condition = (events & (kFdReadable | kFdWritable)) | kFdError | kFdHangUp;
    state->id = g_unix_fd_add_full(G_PRIORITY_DEFAULT, fd, static_cast<GIOCondition>(condition),
                                   onFd, new StateRef(state), releaseState);
    return RunLoopSource(state);
}

RunLoopSource RunLoopSource::signal(int signum, std::function<bool()> callback) {
    auto state = std::make_shared<State>();
    state->idle = std::move(callback);
    state->installed = true;
    state->id = g_unix_signal_add_full(G_PRIORITY_DEFAULT, signum, onCallback, new StateRef(state),
                                       releaseState);
    return RunLoopSource(state);
}

bool RunLoopSource::remove() {
    if (!mState || !mState->installed) {
        return false;
    }
    // Cleared first so that a callback in progress and copies of this handle, which share the
    // State, see the removal.
    mState->installed = false;
    GSource* source = g_main_context_find_source_by_id(nullptr, mState->id);
    if (source != nullptr) {
        g_source_destroy(source);
    }
    return true;
}

bool RunLoopSource::installed() const {
    return mState && mState->installed;
}

} // namespace platform
