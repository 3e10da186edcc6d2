#pragma once

// Test helper: runs the default GLib main context, the loop the toolkit and the
// discovery events use, until a condition holds or a time limit passes.

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>

namespace kzotest {

// Iterates the default main context until done() answers true or limit has
// passed; answers done(). The loop wakes at least every 20 ms to look.
inline bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    struct SourceDeleter {
        void operator()(GSource* source) const {
            g_source_destroy(source);
            g_source_unref(source);
        }
    };
    const std::unique_ptr<GSource, SourceDeleter> tick(g_timeout_source_new(20));
    g_source_set_callback(
        tick.get(), [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
    g_source_attach(tick.get(), nullptr);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
    }
    return done();
}

// Iterates the default main context for the whole of duration.
inline void RunMainLoopFor(std::chrono::milliseconds duration) {
    RunMainLoopUntil([] { return false; }, duration);
}

} // namespace kzotest
