#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// IdIndex: a map from ids (any 32-bit value) to positions (0 or more) in a
// table kept beside it, by open addressing in one array. The stores of the
// constraint code find their entries through it instead of through a tree of
// nodes, one heap object per entry.
class IdIndex {
public:
    // The position stored for id, or -1.
    int32_t Find(int32_t id) const {
        if (mSlots.empty())
            return -1;
        for (std::size_t place = PlaceOf(id);; place = (place + 1) & (mSlots.size() - 1)) {
            const Slot& slot = mSlots[place];
            if (slot.position < 0 || slot.id == id)
                return slot.position;
        }
    }

    // Stores position (0 or more) for id, replacing any position it had.
    void Set(int32_t id, int32_t position);

    // Number of ids held.
    std::size_t size() const { return mUsed; }

private:
    struct Slot {
        int32_t id;
        int32_t position; // -1: free
    };

    std::size_t PlaceOf(int32_t id) const {
        // Fibonacci hashing: ids are mostly small and dense, and the top bits of
        // the product spread them evenly.
        return static_cast<std::size_t>((uint64_t(uint32_t(id)) * 0x9E3779B97F4A7C15ull) >> mShift);
    }

    void Grow();

    std::vector<Slot> mSlots; // a power of two of places, at most half of them used
    std::size_t mUsed = 0;
    unsigned mShift = 64;
};
