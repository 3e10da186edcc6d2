#include "constraints/KeyForest.h"

void KeyForest::insert(int32_t key, int32_t option) {
    mItems[key].push_back(option);
}

const KeyForest::OptionArray* KeyForest::GetItems(int32_t key) const {
    auto found = mItems.find(key);
    return found == mItems.end() ? nullptr : &found->second;
}
