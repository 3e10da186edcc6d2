#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// IdIndex: a map from ids (any 32-bit value) to positions (0 or more) in a
// table kept beside it, by open addressing in one array. The stores of the
// constraint code find their entries through it instead of through a tree of
// nodes, one heap object per entry.
//
// An index made with a dense limit keeps the ids from 0 below that limit in a
// plain array by id instead, for ids known to be small and dense (interned
// keys); its memory then grows with the largest such id it holds.
class IdIndex {
public:
    // The dense limit for interned keys, as the selections use.
    static constexpr int32_t kInternedKeys = 1 << 20;

    explicit IdIndex(int32_t denseLimit = 0) : mDenseLimit(denseLimit) {}

    // The position stored for id, or -1.
    int32_t Find(int32_t id) const {
        if (id >= 0 && id < mDenseLimit) {
            const auto at = static_cast<std::size_t>(id);
            return at < mDense.size() ? mDense[at] : -1;
        }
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

    int32_t mDenseLimit;
    std::vector<int32_t> mDense; // by id, -1 for none
    std::vector<Slot> mSlots;    // a power of two of places, at most half of them used
    std::size_t mUsed = 0;       // ids held in mSlots
    unsigned mShift = 64;
};
