#include "constraints/ItemConstraintList.h"

ItemConstraintList& ItemConstraintList::operator+=(const ItemConstraintList& other) {
    // Copy first: other may be this list.
    const std::vector<KVPair> added = other.mPairs;
    mPairs.insert(mPairs.end(), added.begin(), added.end());
    return *this;
}
