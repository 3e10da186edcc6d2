#include "constraints/ConstraintForest.h"

void ConstraintForest::insert(int32_t key1, int32_t option1, int32_t key2, int32_t option2,
                              ConstraintType /*type*/) {
    std::unique_ptr<KeyConstraintTree>& tree = mTrees[key1];
    if (!tree)
        tree = std::make_unique<KeyConstraintTree>(key1);
    tree->insert(option1, {key2, option2});
}

std::unique_ptr<ItemConstraintList> ConstraintForest::GetConstraintList(int32_t key,
                                                                        int32_t option) const {
    const KeyConstraintTree* tree = FindTree(key);
    return tree ? tree->GetItemConstraintList(option) : nullptr;
}

const KeyConstraintTree* ConstraintForest::FindTree(int32_t key) const {
    auto found = mTrees.find(key);
    return found == mTrees.end() ? nullptr : found->second.get();
}
