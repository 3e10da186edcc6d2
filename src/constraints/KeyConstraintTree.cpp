#include "constraints/KeyConstraintTree.h"

void KeyConstraintTree::insert(int32_t option, KVPair pair) {
    mLists.try_emplace(option, option).first->second.push_back(pair);
}

std::unique_ptr<ItemConstraintList> KeyConstraintTree::GetItemConstraintList(int32_t option) const {
    auto result = std::make_unique<ItemConstraintList>(option);
    if (option == -1) {
        for (const auto& [_, list] : mLists)
            *result += list;
    } else if (const ItemConstraintList* list = FindList(option)) {
        *result += *list;
    }
    return result;
}

const ItemConstraintList* KeyConstraintTree::FindList(int32_t option) const {
    auto found = mLists.find(option);
    return found == mLists.end() ? nullptr : &found->second;
}
