/*
 * Implements the list operations on a vector of shared values. The constructor strips null entries
 * and the mutators ignore null values, so code such as indexOf can dereference elements unchecked.
 * Any new way of filling mValues must keep that rule.
 */
#include "platform/foundation/Array.h"

#include <algorithm>

namespace platform {

Array::Array(std::vector<ValueRef> values) : mValues(std::move(values)) {
    std::erase(mValues, nullptr);
}

ArrayRef Array::create(std::vector<ValueRef> values) {
    return std::make_shared<const Array>(std::move(values));
}

// Matches any Array, mutable or not, with equal elements in the same order. The four-iterator form
// of std::equal also handles different lengths.
bool Array::equals(const Value& other) const {
    auto* array = dynamic_cast<const Array*>(&other);
    return array &&
           std::equal(mValues.begin(), mValues.end(), array->mValues.begin(), array->mValues.end(),
                      [](const ValueRef& a, const ValueRef& b) { return sameValue(a, b); });
}

// Three elements give 3 * 31 + 7 = 100, whatever they are. Replacing an element therefore keeps
// the hash, but adding or removing one changes it.
std::size_t Array::hash() const {
    // Containers hash by size only: cheap, and still consistent with equals().
    return mValues.size() * 31 + 7;
}

ValueRef Array::at(std::size_t index) const {
    return index < mValues.size() ? mValues[index] : nullptr;
}

std::size_t Array::indexOf(const Value& value) const {
    for (std::size_t i = 0; i < mValues.size(); ++i) {
        if (mValues[i]->equals(value)) {
            return i;
        }
    }
    return npos;
}

MutableArrayRef MutableArray::create() {
    return std::make_shared<MutableArray>();
}

MutableArrayRef MutableArray::createCopy(const Array& array) {
    return std::make_shared<MutableArray>(array.values());
}

void MutableArray::append(ValueRef value) {
    if (value) {
        mValues.push_back(std::move(value));
    }
}

void MutableArray::insert(std::size_t index, ValueRef value) {
    // An index equal to the size is allowed and appends.
    if (value && index <= mValues.size()) {
        mValues.insert(mValues.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
    }
}

void MutableArray::set(std::size_t index, ValueRef value) {
    if (value && index < mValues.size()) {
        mValues[index] = std::move(value);
    }
}

void MutableArray::remove(std::size_t index) {
    if (index < mValues.size()) {
        mValues.erase(mValues.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

} // namespace platform
