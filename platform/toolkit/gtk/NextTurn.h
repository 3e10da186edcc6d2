#pragma once

// Runs an action on the next turn of the main loop, outside the GTK signal or
// request that asked for it, if its target (a window or a control) still lives
// and is not disposed by then (internal).

#include <glib.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

template <class Target>
void runOnNextTurn(Target& target, std::type_identity_t<std::function<void(Target&)>> action) {
    struct Later {
        std::weak_ptr<Target> target;
        std::function<void(Target&)> action;
    };
    auto* later =
        new Later{std::static_pointer_cast<Target>(target.shared_from_this()), std::move(action)};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* later = static_cast<Later*>(data);
            if (std::shared_ptr<Target> alive = later->target.lock();
                alive && !alive->isDisposed()) {
                auto action = std::move(later->action);
                action(*alive);
            }
            return G_SOURCE_REMOVE;
        },
        later, [](gpointer data) { delete static_cast<Later*>(data); });
}

} // namespace platform
