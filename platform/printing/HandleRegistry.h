#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace platform {

// Hands out 32-bit numbers that stand for shared objects, so that an object can
// travel through a 32-bit integer item (a session data item) on a 64-bit system.
// A handle is a key into this table, never a part of an address. The table holds
// weak references: a handle whose object is gone resolves to nothing.
template <typename T> class HandleRegistry {
public:
    // Answers the handle of the object, registering it on first use; the same
    // object always answers the same handle while it lives. 0 for a null object.
    int32_t handleFor(const std::shared_ptr<T>& object) {
        if (!object) {
            return 0;
        }
        sweep();
        for (const auto& [handle, entry] : mEntries) {
            if (entry.lock() == object) {
                return handle;
            }
        }
        int32_t handle = nextFreeHandle();
        mEntries.emplace(handle, object);
        return handle;
    }

    // The object a handle stands for, or null when the handle is unknown or its
    // object has been destroyed.
    std::shared_ptr<T> find(int32_t handle) {
        auto it = mEntries.find(handle);
        if (it == mEntries.end()) {
            return nullptr;
        }
        std::shared_ptr<T> object = it->second.lock();
        if (!object) {
            mEntries.erase(it);
        }
        return object;
    }

    // Forgets a handle; later lookups of it answer null.
    void remove(int32_t handle) { mEntries.erase(handle); }

    size_t size() const { return mEntries.size(); }

private:
    void sweep() {
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            it = it->second.expired() ? mEntries.erase(it) : std::next(it);
        }
    }

    // Positive handles only, counting up and wrapping; a handle still in use is
    // never given out twice.
    int32_t nextFreeHandle() {
        for (;;) {
            int32_t candidate = mNext;
            mNext = mNext == INT32_MAX ? 1 : mNext + 1;
            if (!mEntries.contains(candidate)) {
                return candidate;
            }
        }
    }

    std::map<int32_t, std::weak_ptr<T>> mEntries;
    int32_t mNext = 1;
};

} // namespace platform
