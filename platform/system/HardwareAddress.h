#pragma once

// The Ethernet (MAC) address of the machine's primary network interface. The
// primary interface is the one that carries the default route (the IPv4 route table
// in /proc/net/route, lowest metric first); when that interface has no hardware
// address, or there is no default route, it is the first interface in the system's
// order that is not a loopback interface and has a non-zero 6-byte hardware address.

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using HardwareAddress = std::array<std::uint8_t, 6>;

struct NetworkInterface {
    std::string name;
    bool loopback = false;
    std::optional<HardwareAddress> hardwareAddress; // present when 6 bytes long and non-zero
};

struct PrimaryHardwareAddress {
    int status = 0; // 0, or the errno of a failed interface listing
    std::optional<HardwareAddress> address;
};

// The interface of the default route in a route table written as /proc/net/route
// writes it; nullopt when the table has no default route that is up.
std::optional<std::string> defaultRouteInterface(std::istream& routeTable);

// The interfaces with their hardware addresses, from getifaddrs. `status` receives 0 or
// the errno of a failed listing.
std::vector<NetworkInterface> listNetworkInterfaces(int& status);

// The address of the primary interface among `interfaces` (see above).
std::optional<HardwareAddress>
choosePrimaryHardwareAddress(const std::optional<std::string>& defaultInterface,
                             const std::vector<NetworkInterface>& interfaces);

// The address of this machine's primary interface.
PrimaryHardwareAddress primaryHardwareAddress();

} // namespace platform
