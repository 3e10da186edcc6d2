/*
 * Runs a nested GLib main loop for a window and records it twice: as the loop pointer in the
 * window's state, which quitModalLoop needs, and as an entry in a toolkit-wide list, innermost
 * last. Both are set before the loop blocks and cleared once it has returned.
 */
#include "platform/toolkit/ModalLoop.h"

#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <algorithm>

namespace platform {

int runModalLoop(Window& window) {
    auto& state = window.internals();
    if (state.disposed) {
        return kWindowDisposed;
    }
    if (state.modalLoop != nullptr) {
        return kModalLoopRunning;
    }
    // The list holds weak pointers, so this reference keeps the window and its state alive for the
    // cleanup after the loop.
    WindowRef keep = std::static_pointer_cast<Window>(window.shared_from_this());
    auto& loops = toolkitGlobals().modalLoops;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    state.modalLoop = loop;
    loops.push_back(keep);
    g_main_loop_run(loop);
    loops.erase(std::find_if(loops.begin(), loops.end(), [&](const std::weak_ptr<Window>& each) {
        return each.lock() == keep;
    }));
    state.modalLoop = nullptr;
    g_main_loop_unref(loop);
    return kToolkitOk;
}

int quitModalLoop(Window& window) {
    auto& state = window.internals();
    if (state.modalLoop == nullptr) {
        return kModalLoopNotRunning;
    }
    g_main_loop_quit(state.modalLoop);
    return kToolkitOk;
}

WindowRef modalLoopWindow() {
    auto& loops = toolkitGlobals().modalLoops;
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        WindowRef window = it->lock();
        if (window && !window->isDisposed() && window->internals().modalLoop != nullptr &&
            g_main_loop_is_running(window->internals().modalLoop)) {
            return window;
        }
    }
    return nullptr;
}

// Counts a loop until it returns: if A is quit while B runs inside it, the depth stays 2, though
// modalLoopWindow already skips A.
int modalLoopDepth() {
    return static_cast<int>(toolkitGlobals().modalLoops.size());
}

} // namespace platform
