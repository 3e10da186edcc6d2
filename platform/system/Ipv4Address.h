#pragma once

// An IPv4 address as its four bytes in network order (the first byte is the one
// written first in dotted form).

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct Ipv4Address {
    std::array<std::uint8_t, 4> bytes{};

    // The dotted decimal form, "10.77.0.1".
    std::string text() const;

    friend bool operator==(const Ipv4Address&, const Ipv4Address&) = default;
};

} // namespace platform
