#pragma once

#include "constraints/ItemConstraintList.h"

#include <cstdint>
#include <map>
#include <memory>

// KeyConstraintTree: the constraints of one key, by option in ascending order.
class KeyConstraintTree {
public:
    using ListMap = std::map<int32_t, ItemConstraintList>;

    explicit KeyConstraintTree(int32_t key) : mKey(key) {}
    virtual ~KeyConstraintTree() = default;

    int32_t Key() const { return mKey; }

    // Records that (key, option) forbids pair, creating the option's list on first use.
    void insert(int32_t option, KVPair pair);

    // A new list with the pairs that option forbids; for option -1 the lists of
    // every option one after another in ascending option order. Empty when no
    // option matches.
    std::unique_ptr<ItemConstraintList> GetItemConstraintList(int32_t option) const;

    // The stored list of option, or null; no copy.
    const ItemConstraintList* FindList(int32_t option) const;

    const ListMap& Lists() const { return mLists; }

private:
    int32_t mKey;
    ListMap mLists;
};
