#include "constraints/ItemConstraintList.h"

#include <vector>

ItemConstraintList& ItemConstraintList::operator+=(const ItemConstraintList& other) {
    // Copy first: other may be this list.
    const std::vector<KVPair> added(other.Pairs().begin(), other.Pairs().end());
    for (const KVPair& pair : added)
        push_back(pair);
    return *this;
}
