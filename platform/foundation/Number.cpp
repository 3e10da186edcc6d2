/*
 * Keeps a number in the kind it was made with, yet compares and hashes it by value. The integer
 * kinds share mInteger and a real uses mReal, with mKind telling which one counts. equals and hash
 * both go through integralReal, so numbers that are equal hash alike across kinds.
 */
#include "platform/foundation/Number.h"

#include <cmath>
#include <functional>
#include <limits>

namespace platform {

namespace {

// True when the real holds exactly an int64 value, which it then stores in out.
bool integralReal(double real, std::int64_t& out) {
    // The upper bound, 2^63, is excluded because it does not fit an int64. The test is written as
    // a negation so that NaN, which fails both comparisons, is refused before the cast.
    if (!(real >= -9223372036854775808.0 && real < 9223372036854775808.0) ||
        std::trunc(real) != real) {
        return false;
    }
    out = static_cast<std::int64_t>(real);
    return true;
}

} // namespace

Number::Number(std::int32_t value) : mKind(Kind::Int32), mInteger(value) {}
Number::Number(std::int64_t value) : mKind(Kind::Int64), mInteger(value) {}
Number::Number(double value) : mKind(Kind::Real), mReal(value) {}

NumberRef Number::createInt32(std::int32_t value) {
    return std::make_shared<const Number>(value);
}
NumberRef Number::createInt64(std::int64_t value) {
    return std::make_shared<const Number>(value);
}
NumberRef Number::createReal(double value) {
    return std::make_shared<const Number>(value);
}

bool Number::equals(const Value& other) const {
    auto* number = dynamic_cast<const Number*>(&other);
    if (!number) {
        return false;
    }
    if (!isReal() && !number->isReal()) {
        return mInteger == number->mInteger;
    }
    if (isReal() && number->isReal()) {
        return mReal == number->mReal;
    }
    // A mixed pair is compared as integers, since int64 to double can round: 2^53 + 1 would turn
    // into 2^53 and match the wrong real.
    std::int64_t asInteger;
    double real = isReal() ? mReal : number->mReal;
    std::int64_t integer = isReal() ? number->mInteger : mInteger;
    return integralReal(real, asInteger) && asInteger == integer;
}

std::size_t Number::hash() const {
    std::int64_t asInteger = mInteger;
    // 5.0 hashes as the integer 5, which it equals; 5.5 keeps the hash of a double.
    if (isReal() && !integralReal(mReal, asInteger)) {
        return std::hash<double>{}(mReal);
    }
    return std::hash<std::int64_t>{}(asInteger);
}

std::int64_t Number::int64() const {
    if (!isReal()) {
        return mInteger;
    }
    if (std::isnan(mReal)) {
        return 0;
    }
    // The literal rounds to 2^63 as a double, so any real below it fits the cast.
    if (mReal >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (mReal <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(mReal);
}

std::int32_t Number::int32() const {
    std::int64_t value = int64();
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

double Number::real() const {
    return isReal() ? mReal : static_cast<double>(mInteger);
}

} // namespace platform
