#pragma once

// A number: a 32-bit or 64-bit signed integer or a real (double). The kind is
// kept as made; reading as another kind converts.

#include "platform/foundation/Value.h"

#include <cstdint>

namespace platform {

class Number;
using NumberRef = std::shared_ptr<const Number>;

class Number final : public Value {
public:
    enum class Kind { Int32, Int64, Real };

    explicit Number(std::int32_t value);
    explicit Number(std::int64_t value);
    explicit Number(double value);

    static NumberRef createInt32(std::int32_t value);
    static NumberRef createInt64(std::int64_t value);
    static NumberRef createReal(double value);

    ValueType type() const override { return ValueType::Number; }
    bool equals(const Value& other) const override;
    std::size_t hash() const override;

    Kind kind() const { return mKind; }
    bool isReal() const { return mKind == Kind::Real; }

    // The value as a 64-bit integer: a real is cut toward zero and saturated to
    // the range (NaN gives 0).
    std::int64_t int64() const;

    // The value as a 32-bit integer, saturated to the range.
    std::int32_t int32() const;

    double real() const;

private:
    Kind mKind;
    std::int64_t mInteger = 0;
    double mReal = 0;
};

} // namespace platform
