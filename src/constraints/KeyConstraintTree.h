#pragma once

#include "constraints/IdIndex.h"
#include "constraints/ItemConstraintList.h"
#include "constraints/SmallArray.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// KeyConstraintTree: the constraints of one key, by option.
//
// The lists are held in one array in the order their options came, which for
// a PPD is nearly always ascending; the first two inside the tree itself, as a
// key mostly constrains one or two of its options. Lookups by option scan a
// few lists or use an index once there are more. Walks in ascending option
// order sort only when the options did not come in that order.
class KeyConstraintTree {
public:
    explicit KeyConstraintTree(int32_t key) : mKey(key) {}
    virtual ~KeyConstraintTree() = default;
    KeyConstraintTree(KeyConstraintTree&&) noexcept = default;
    KeyConstraintTree& operator=(KeyConstraintTree&&) noexcept = default;

    int32_t Key() const { return mKey; }

    // Records that (key, option) forbids pair, creating the option's list on first use.
    void insert(int32_t option, KVPair pair);

    // A new list with the pairs that option forbids; for option -1 the lists of
    // every option one after another in ascending option order. Empty when no
    // option matches.
    std::unique_ptr<ItemConstraintList> GetItemConstraintList(int32_t option) const;

    // The stored list of option, or null; no copy. Valid until the next insert.
    const ItemConstraintList* FindList(int32_t option) const;

    // Calls visit (list) for the stored list of every option, in ascending
    // option order.
    template <typename Visit> void ForEachList(Visit visit) const {
        if (mAscending) {
            for (const ItemConstraintList& list : mLists)
                visit(list);
            return;
        }
        std::vector<const ItemConstraintList*> sorted;
        sorted.reserve(mLists.size());
        for (const ItemConstraintList& list : mLists)
            sorted.push_back(&list);
        std::sort(sorted.begin(), sorted.end(),
                  [](auto* a, auto* b) { return a->Option() < b->Option(); });
        for (const ItemConstraintList* list : sorted)
            visit(*list);
    }

private:
    // Up to this many lists, a lookup scans them.
    static constexpr std::size_t kScanLimit = 8;

    // Position of option's list in mLists, or -1.
    int32_t PositionOf(int32_t option) const;

    int32_t mKey;
    SmallArray<ItemConstraintList, 2> mLists; // in the order the options came
    bool mAscending = true;                   // each option came after all lower ones
    // Made once there are more than kScanLimit lists; most keys never need it.
    std::unique_ptr<IdIndex> mListOfOption;
};
