#pragma once

#include "constraints/KVCache.h"
#include "constraints/SmallArray.h"

#include <cstdint>
#include <span>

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

    int32_t size() const { return static_cast<int32_t>(mPairs.size()); }
    const KVPair& operator[](int32_t index) const {
        return Pairs()[static_cast<std::size_t>(index)];
    }

    // Appends the other list's pairs after this list's.
    ItemConstraintList& operator+=(const ItemConstraintList& other);

    void push_back(KVPair pair) { mPairs.push_back(pair); }

    // The pairs (not a copy; valid until the list changes).
    std::span<const KVPair> Pairs() const { return mPairs; }

private:
    int32_t mOption;
    SmallArray<KVPair, 3> mPairs;
};
