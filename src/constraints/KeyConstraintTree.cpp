/*
 * Holds one list of forbidden pairs per option, in the order the options first came. Lookups scan
 * while the lists are few and use an index beyond the limit; insert must keep that index complete.
 */
#include "constraints/KeyConstraintTree.h"

void KeyConstraintTree::insert(int32_t option, KVPair pair) {
    if (const int32_t at = PositionOf(option); at >= 0) {
        mLists[static_cast<std::size_t>(at)].push_back(pair);
        return;
    }
    // While the flag holds, the last option is the largest, so one comparison is enough: options
    // 3, 7, 5 clear it at 5.
    if (!mLists.empty() && option < mLists.back().Option())
        mAscending = false;
    mLists.push_back(ItemConstraintList(option)).push_back(pair);
    // PositionOf turns to the index at this same count, so it must cover the new list too.
    if (mLists.size() == kScanLimit + 1) {
        mListOfOption = std::make_unique<IdIndex>();
        for (std::size_t at = 0; at < mLists.size(); ++at)
            mListOfOption->Set(mLists[at].Option(), static_cast<int32_t>(at));
    } else if (mLists.size() > kScanLimit) {
        mListOfOption->Set(option, static_cast<int32_t>(mLists.size() - 1));
    }
}

std::unique_ptr<ItemConstraintList> KeyConstraintTree::GetItemConstraintList(int32_t option) const {
    // Starts empty and stays so for an option without a list; callers get a copy, never null.
    auto result = std::make_unique<ItemConstraintList>(option);
    if (option == -1) {
        ForEachList([&](const ItemConstraintList& list) { *result += list; });
    } else if (const ItemConstraintList* list = FindList(option)) {
        *result += *list;
    }
    return result;
}

const ItemConstraintList* KeyConstraintTree::FindList(int32_t option) const {
    const int32_t at = PositionOf(option);
    return at < 0 ? nullptr : &mLists[static_cast<std::size_t>(at)];
}

int32_t KeyConstraintTree::PositionOf(int32_t option) const {
    if (mLists.size() > kScanLimit)
        return mListOfOption->Find(option);
    for (std::size_t at = 0; at < mLists.size(); ++at)
        if (mLists[at].Option() == option)
            return static_cast<int32_t>(at);
    return -1;
}
