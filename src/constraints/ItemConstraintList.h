#pragma once

#include "constraints/KVCache.h"

#include <cstdint>
#include <span>
#include <vector>

// ItemConstraintList: the pairs that one (key, option) forbids, in insertion
// order. The owning pair may not be chosen while a listed pair is selected.
//
// Most options forbid only a pair or two, so the first few pairs are held in
// the list itself; only a longer list puts its pairs on the heap.
class ItemConstraintList {
public:
    explicit ItemConstraintList(int32_t option = -1) : mOption(option) {}
    virtual ~ItemConstraintList() = default;
    ItemConstraintList(const ItemConstraintList&) = default;
    ItemConstraintList& operator=(const ItemConstraintList&) = default;
    ItemConstraintList(ItemConstraintList&&) noexcept = default;
    ItemConstraintList& operator=(ItemConstraintList&&) noexcept = default;

    // The option id this list belongs to (-1 for a list gathered over every option).
    int32_t Option() const { return mOption; }

    int32_t size() const { return static_cast<int32_t>(mSize); }
    const KVPair& operator[](int32_t index) const {
        return Pairs()[static_cast<std::size_t>(index)];
    }

    // Appends the other list's pairs after this list's.
    ItemConstraintList& operator+=(const ItemConstraintList& other);

    void push_back(KVPair pair);

    // The pairs (not a copy; valid until the list changes).
    std::span<const KVPair> Pairs() const {
        if (mSize <= kInlinePairs)
            return std::span<const KVPair>(mInline, mSize);
        return mMore;
    }

private:
    static constexpr uint32_t kInlinePairs = 3;

    int32_t mOption;
    uint32_t mSize = 0;
    KVPair mInline[kInlinePairs];
    std::vector<KVPair> mMore; // every pair, once there are more than kInlinePairs
};
