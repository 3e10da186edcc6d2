/*
 * Queues events for later delivery through the GLib main loop, one per callback. Posting files a
 * copy under its priority, makes sure an idle source is attached and wakes the loop. The source
 * removes itself once it finds the queues empty, and the next post creates another.
 */
#include "platform/toolkit/EventQueue.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <glib.h>

#include <array>
#include <deque>

namespace platform {

namespace {

struct PostedEvent {
    Event event;
    std::weak_ptr<EventTarget> target;
};

struct PostQueue {
    // Indexed by the numeric value of EventPriority, so the two orders must agree.
    std::array<std::deque<PostedEvent>, 3> byPriority; // Low, Standard, High
    GSource* source = nullptr;
};

PostQueue& postQueue() {
    static PostQueue queue;
    return queue;
}

// One posted event per turn of the loop. The source may run inside a handler of
// an event it dispatched (a command that opens a modal loop), so it can recurse.
int dispatchPosted(void*) {
    auto& queue = postQueue();
    // Walks from High down to Low, first in first out within each: posting Low A, High B, Standard
    // C sends B, C, A.
    for (auto it = queue.byPriority.rbegin(); it != queue.byPriority.rend(); ++it) {
        if (it->empty()) {
            continue;
        }
        // The event leaves the queue before it is sent, so a nested loop started by its handler
        // cannot send it again. If the target is gone, the event is simply dropped.
        PostedEvent posted = std::move(it->front());
        it->pop_front();
        if (auto target = posted.target.lock()) {
            sendEvent(*target, posted.event);
        }
        return G_SOURCE_CONTINUE;
    }
    if (queue.source != nullptr) {
        g_source_unref(queue.source);
        queue.source = nullptr;
    }
    return G_SOURCE_REMOVE;
}

void ensureSource() {
    auto& queue = postQueue();
    if (queue.source != nullptr) {
        return;
    }
    queue.source = g_idle_source_new();
    // Idle sources start at a lower priority; raising it keeps posted events from waiting behind
    // all default-priority work.
    g_source_set_priority(queue.source, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(queue.source, TRUE);
    g_source_set_callback(queue.source, dispatchPosted, nullptr, nullptr);
    g_source_attach(queue.source, nullptr);
}

} // namespace

int postEvent(const Event& event, EventPriority priority) {
    auto target = event.postTarget();
    if (!target) {
        return kToolkitBadParameter;
    }
    postQueue().byPriority[static_cast<int>(priority)].push_back({event, target});
    ensureSource();
    RunLoop::wakeUp();
    return kToolkitOk;
}

int postEvent(EventTarget& target, Event event, EventPriority priority) {
    // The event is a by-value copy, so the caller's own event does not gain the target.
    event.setParameter(kEventParamPostTarget, target.weak_from_this());
    return postEvent(event, priority);
}

std::size_t postedEventCount() {
    std::size_t count = 0;
    for (const auto& queue : postQueue().byPriority) {
        count += queue.size();
    }
    return count;
}

} // namespace platform
