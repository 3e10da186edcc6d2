/*
 * Stores bytes in a vector inside a shared object, and compares and hashes that object by content.
 * The span and string_view overloads copy, while the vector overload moves its argument's buffer
 * in.
 */
#include "platform/foundation/Data.h"

#include <functional>

namespace platform {

Data::Data(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}

DataRef Data::create(std::span<const std::uint8_t> bytes) {
    return std::make_shared<const Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

DataRef Data::create(std::string_view bytes) {
    return std::make_shared<const Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

DataRef Data::create(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const Data>(std::move(bytes));
}

// The cast also accepts a MutableData, so mutable and immutable objects with the same bytes are
// equal.
bool Data::equals(const Value& other) const {
    auto* data = dynamic_cast<const Data*>(&other);
    return data && data->mBytes == mBytes;
}

// Depends on the bytes alone, so equal objects hash alike. A MutableData must not change while it
// is a dictionary key.
std::size_t Data::hash() const {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(mBytes.data()), mBytes.size()));
}

MutableDataRef MutableData::create() {
    return std::make_shared<MutableData>();
}

MutableDataRef MutableData::createCopy(std::span<const std::uint8_t> bytes) {
    return std::make_shared<MutableData>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void MutableData::append(std::span<const std::uint8_t> bytes) {
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
}

void MutableData::append(std::string_view bytes) {
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
}

} // namespace platform
