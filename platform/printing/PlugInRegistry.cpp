/*
 * Counts live instances per factory in one shared map, keyed by the text form of the factory's
 * identifier. Each function holds the lock for its whole read or update, so calls may come from
 * several threads.
 */
#include "platform/printing/PlugInRegistry.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

struct Book {
    std::mutex lock;
    std::map<std::string, std::size_t> counts;
};

Book& book() {
    static Book instances;
    return instances;
}

} // namespace

void addInstanceForFactory(const Uuid& factory) {
    Book& b = book();
    std::lock_guard guard(b.lock);
    ++b.counts[factory.string()];
}

void removeInstanceForFactory(const Uuid& factory) {
    Book& b = book();
    std::lock_guard guard(b.lock);
    auto it = b.counts.find(factory.string());
    if (it == b.counts.end())
        return;
    // The entry goes with its last instance, so a stored count is at least 1 and this decrement
    // cannot wrap below zero.
    if (--it->second == 0)
        b.counts.erase(it);
}

std::size_t instanceCountForFactory(const Uuid& factory) {
    Book& b = book();
    std::lock_guard guard(b.lock);
    auto it = b.counts.find(factory.string());
    return it == b.counts.end() ? 0 : it->second;
}

std::size_t liveInstanceCount() {
    Book& b = book();
    std::lock_guard guard(b.lock);
    std::size_t total = 0;
    for (const auto& [factory, count] : b.counts)
        total += count;
    return total;
}

} // namespace platform
