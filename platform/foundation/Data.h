#pragma once

// A sequence of bytes: immutable Data and the growable MutableData.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Data;
class MutableData;
using DataRef = std::shared_ptr<const Data>;
using MutableDataRef = std::shared_ptr<MutableData>;

class Data : public Value {
public:
    explicit Data(std::vector<std::uint8_t> bytes = {});

    // A new data object holding a copy of the bytes.
    static DataRef create(std::span<const std::uint8_t> bytes);
    static DataRef create(std::string_view bytes);
    static DataRef create(std::vector<std::uint8_t> bytes);

    ValueType type() const override { return ValueType::Data; }
    bool equals(const Value& other) const override;
    std::size_t hash() const override;

    std::size_t size() const { return mBytes.size(); }
    bool empty() const { return mBytes.empty(); }
    const std::uint8_t* data() const { return mBytes.data(); }
    std::span<const std::uint8_t> bytes() const { return mBytes; }

    // The bytes as a std::string (8-bit text, NULs included).
    std::string toString() const { return std::string(mBytes.begin(), mBytes.end()); }

protected:
    std::vector<std::uint8_t> mBytes;
};

class MutableData final : public Data {
public:
    using Data::Data;

    // A new, empty mutable data object, or one holding a copy of the bytes.
    static MutableDataRef create();
    static MutableDataRef createCopy(std::span<const std::uint8_t> bytes);

    void append(std::span<const std::uint8_t> bytes);
    void append(std::string_view bytes);
    void resize(std::size_t size) { mBytes.resize(size); }
    void clear() { mBytes.clear(); }
    std::uint8_t* mutableData() { return mBytes.data(); }
};

} // namespace platform
