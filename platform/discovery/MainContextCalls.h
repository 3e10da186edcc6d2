#pragma once

// Internal to platform/discovery: calls queued for a GLib main context. Avahi
// events are noted inside the daemon connection's dispatch, where no handler
// may block, run a loop or free Avahi objects; the handlers then run from this
// queue, one call per dispatch, in order. Nested loops (a modal dialog opened by
// a handler) keep delivering.

#include <glib.h>

#include <deque>
#include <functional>

namespace platform {

class MainContextCalls {
public:
    // Delivers on context; null is the default main context.
    explicit MainContextCalls(GMainContext* context);
    // Drops the calls not made yet. May run from inside one of its own calls.
    ~MainContextCalls();

    MainContextCalls(const MainContextCalls&) = delete;
    MainContextCalls& operator=(const MainContextCalls&) = delete;

    void post(std::function<void()> call);

private:
    struct Source;
    static gboolean prepare(GSource* source, gint* timeout);
    static gboolean check(GSource* source);
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer);

    GMainContext* mContext;
    Source* mSource;
    std::deque<std::function<void()>> mCalls;
};

} // namespace platform
