#pragma once

// The common base of the foundation's value types. Values are shared through
// std::shared_ptr: a function that makes a new value answers a smart pointer, so
// the caller owns it without having to remember a release. Values are immutable
// unless their class is one of the Mutable* containers.

#include <cstddef>
#include <memory>

namespace platform {

// What kind of value an object is. Mutable containers answer the kind of the
// container they extend (a MutableArray is an Array).
enum class ValueType { String, Data, Number, Boolean, Array, Dictionary };

class Value {
public:
    virtual ~Value();

    // The kind of this value.
    virtual ValueType type() const = 0;

    // True when other has the same type and the same contents. Containers compare
    // their elements; numbers compare by value (the integer 2 equals the real 2.0).
    virtual bool equals(const Value& other) const = 0;

    // A hash consistent with equals(), so any value can be a dictionary key.
    virtual std::size_t hash() const = 0;

protected:
    Value() = default;
    Value(const Value&) = default;
    Value& operator=(const Value&) = default;
};

using ValueRef = std::shared_ptr<const Value>;

inline bool operator==(const Value& a, const Value& b) {
    return a.equals(b);
}

// True when both are null or both hold equal values.
bool sameValue(const ValueRef& a, const ValueRef& b);

// The value as T (String, Number, Array, MutableArray, ...), or null when it is
// null or of another class.
template <class T> std::shared_ptr<const T> as(const ValueRef& value) {
    return std::dynamic_pointer_cast<const T>(value);
}

} // namespace platform
