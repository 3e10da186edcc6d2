#pragma once

// An ordered list of values: immutable Array and MutableArray. Elements are
// shared, immutable values; a null value is never stored.

#include "platform/foundation/Value.h"

#include <vector>

namespace platform {

class Array;
class MutableArray;
using ArrayRef = std::shared_ptr<const Array>;
using MutableArrayRef = std::shared_ptr<MutableArray>;

class Array : public Value {
public:
    // Null entries of values are dropped.
    explicit Array(std::vector<ValueRef> values = {});

    static ArrayRef create(std::vector<ValueRef> values = {});

    ValueType type() const override { return ValueType::Array; }
    bool equals(const Value& other) const override;
    std::size_t hash() const override;

    std::size_t count() const { return mValues.size(); }
    bool empty() const { return mValues.empty(); }

    // The element at index, or null when index is out of range.
    ValueRef at(std::size_t index) const;

    // The element at index as T, or null when out of range or of another type.
    template <class T> std::shared_ptr<const T> get(std::size_t index) const {
        return as<T>(at(index));
    }

    // Index of the first element equal to value, or npos.
    std::size_t indexOf(const Value& value) const;
    bool contains(const Value& value) const { return indexOf(value) != npos; }

    const std::vector<ValueRef>& values() const { return mValues; }
    auto begin() const { return mValues.begin(); }
    auto end() const { return mValues.end(); }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

protected:
    std::vector<ValueRef> mValues;
};

class MutableArray final : public Array {
public:
    using Array::Array;

    // A new, empty mutable array, or a mutable copy of array (the elements are
    // shared, not copied).
    static MutableArrayRef create();
    static MutableArrayRef createCopy(const Array& array);

    // These do nothing for a null value or an index out of range (insert accepts
    // index == count()).
    void append(ValueRef value);
    void insert(std::size_t index, ValueRef value);
    void set(std::size_t index, ValueRef value);
    void remove(std::size_t index);
    void clear() { mValues.clear(); }
};

} // namespace platform
