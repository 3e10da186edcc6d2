#include "constraints/KeyForest.h"

void KeyForest::insert(int32_t key, int32_t option) {
    OptionArray& options = mItems[key];
    // Most keys get a handful of options, one after another: room for a typical
    // choice list up front saves the regrowths.
    if (options.empty())
        options.reserve(8);
    options.push_back(option);
}

const KeyForest::OptionArray* KeyForest::GetItems(int32_t key) const {
    auto found = mItems.find(key);
    return found == mItems.end() ? nullptr : &found->second;
}
