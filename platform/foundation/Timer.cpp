#include "platform/foundation/Timer.h"

#include <glib.h>

namespace platform {

namespace {

// GLib holds one reference to the timer while it waits to fire.
void releaseTimer(void* data) {
    delete static_cast<TimerRef*>(data);
}

} // namespace

TimerRef Timer::install(std::chrono::microseconds delay, Callback callback) {
    TimerRef timer(new Timer());
    timer->mCallback = std::move(callback);
    timer->mInstalled = true;
    long long micros = delay.count() < 0 ? 0 : delay.count();
    // GLib's timeouts count whole milliseconds; rounding up keeps "no earlier".
    guint millis = static_cast<guint>((micros + 999) / 1000);
    timer->mSourceId = g_timeout_add_full(G_PRIORITY_DEFAULT, millis, &Timer::onTimeout,
                                          new TimerRef(timer), releaseTimer);
    return timer;
}

int Timer::onTimeout(void* data) {
    TimerRef timer = *static_cast<TimerRef*>(data); // kept while the callback runs
    timer->mSourceId = 0;
    if (timer->mInstalled) {
        timer->mFired = true;
        Callback callback = timer->mCallback; // the callback may replace or drop it
        if (callback) {
            callback(*timer);
        }
    }
    return G_SOURCE_REMOVE;
}

int Timer::remove() {
    if (!mInstalled) {
        return kTimerNotInstalled;
    }
    mInstalled = false;
    if (mSourceId != 0) {
        guint id = mSourceId;
        mSourceId = 0;
        GSource* source = g_main_context_find_source_by_id(nullptr, id);
        if (source != nullptr) {
            g_source_destroy(source); // drops the loop's reference (maybe the last)
        }
    }
    return 0;
}

Timer::~Timer() = default;

} // namespace platform
