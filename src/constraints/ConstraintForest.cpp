/*
 * Files each forbidden pair under the key that forbids it: an index turns the key into a tree
 * number, which gives chunk and slot.
 */
#include "constraints/ConstraintForest.h"

void ConstraintForest::insert(int32_t key1, int32_t option1, int32_t key2, int32_t option2,
                              ConstraintType /*type*/) {
    int32_t at = mTreeOfKey.Find(key1);
    if (at < 0) {
        // True at 0, 64 and 128 trees, when no chunk has room left; reserving in full keeps later
        // trees from moving their neighbours.
        if (mTreeCount % kTreesPerChunk == 0)
            mChunks.emplace_back().reserve(kTreesPerChunk);
        mChunks.back().emplace_back(key1);
        at = static_cast<int32_t>(mTreeCount++);
        mTreeOfKey.Set(key1, at);
    }
    TreeAt(static_cast<std::size_t>(at)).insert(option1, {key2, option2});
}

// A known key without this option yields an empty list, not null.
std::unique_ptr<ItemConstraintList> ConstraintForest::GetConstraintList(int32_t key,
                                                                        int32_t option) const {
    const KeyConstraintTree* tree = FindTree(key);
    return tree ? tree->GetItemConstraintList(option) : nullptr;
}

const KeyConstraintTree* ConstraintForest::FindTree(int32_t key) const {
    const int32_t at = mTreeOfKey.Find(key);
    return at < 0 ? nullptr : &TreeAt(static_cast<std::size_t>(at));
}
