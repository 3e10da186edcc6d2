#include "constraints/ItemConstraintList.h"

ItemConstraintList& ItemConstraintList::operator+=(const ItemConstraintList& other) {
    // Copy first: other may be this list.
    const std::vector<KVPair> added(other.Pairs().begin(), other.Pairs().end());
    for (const KVPair& pair : added)
        push_back(pair);
    return *this;
}

void ItemConstraintList::push_back(KVPair pair) {
    if (mSize < kInlinePairs) {
        mInline[mSize++] = pair;
        return;
    }
    if (mSize == kInlinePairs) {
        mMore.reserve(2 * kInlinePairs);
        mMore.assign(mInline, mInline + kInlinePairs);
    }
    mMore.push_back(pair);
    ++mSize;
}
