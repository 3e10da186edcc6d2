#pragma once

// A boolean value. There are only two; create() answers the shared one.

#include "platform/foundation/Value.h"

namespace platform {

class Boolean;
using BooleanRef = std::shared_ptr<const Boolean>;

class Boolean final : public Value {
public:
    explicit Boolean(bool value) : mValue(value) {}

    // The shared true or false value.
    static BooleanRef create(bool value);

    ValueType type() const override { return ValueType::Boolean; }
    bool equals(const Value& other) const override;
    std::size_t hash() const override { return mValue ? 1 : 0; }

    bool value() const { return mValue; }

private:
    bool mValue;
};

} // namespace platform
