/*
 * Picks one hardware address to stand for the machine. primaryHardwareAddress first looks for the
 * interface of the IPv4 default route, then lists the link-layer interfaces, then chooses between
 * them. The route is only a preference: when the table cannot be opened or has no default route,
 * the first usable interface is taken. Only a failure to list the interfaces is reported as a
 * status.
 */
#include "platform/system/HardwareAddress.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

std::optional<std::string> defaultRouteInterface(std::istream& routeTable) {
    constexpr unsigned long kRouteUp = 0x1;
    std::optional<std::string> best;
    unsigned long bestMetric = std::numeric_limits<unsigned long>::max();
    std::string line;
    std::getline(routeTable, line); // column titles
    while (std::getline(routeTable, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >>
              mask))
            continue;
        try {
            // A default route has destination 0 and mask 0, and it counts only while up. Flags
            // 0003 pass because 3 & 1 is 1; flags 0002 do not.
            if (std::stoul(destination, nullptr, 16) != 0 || std::stoul(mask, nullptr, 16) != 0 ||
                (std::stoul(flags, nullptr, 16) & kRouteUp) == 0)
                continue;
            unsigned long m = std::stoul(metric);
            // The lowest metric wins: 600 followed by 100 picks the second line, and a tie keeps
            // the earlier one. Testing best first lets a route with the largest possible metric
            // still be taken.
            if (!best || m < bestMetric) {
                best = name;
                bestMetric = m;
            }
        } catch (const std::exception&) {
            continue; // a line that is not a route
        }
    }
    return best;
}

std::vector<NetworkInterface> listNetworkInterfaces(int& status) {
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // On failure there is no list to free, so returning here skips freeifaddrs.
        status = errno;
        return interfaces;
    }
    status = 0;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs gives an entry per address, so one interface can appear several times.
        // Keeping only AF_PACKET entries selects the one with the link-layer address; ifa_addr may
        // be null and is tested first.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        NetworkInterface interface;
        interface.name = entry->ifa_name;
        interface.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // Addresses of another length, or of six zero bytes, leave hardwareAddress empty, but the
        // interface is still listed.
        if (link->sll_halen == 6) {
            HardwareAddress address;
            std::copy(link->sll_addr, link->sll_addr + 6, address.begin());
            if (std::any_of(address.begin(), address.end(), [](std::uint8_t b) { return b != 0; }))
                interface.hardwareAddress = address;
        }
        interfaces.push_back(std::move(interface));
    }
    // The names and address bytes were copied above, so nothing returned points into the freed
    // list.
    freeifaddrs(list);
    return interfaces;
}

std::optional<HardwareAddress>
choosePrimaryHardwareAddress(const std::optional<std::string>& defaultInterface,
                             const std::vector<NetworkInterface>& interfaces) {
    // The default route may run over an interface without a usable address, such as a tunnel; the
    // search then falls through to the list below.
    if (defaultInterface) {
        for (const auto& interface : interfaces)
            if (interface.name == *defaultInterface && !interface.loopback &&
                interface.hardwareAddress)
                return interface.hardwareAddress;
    }
    for (const auto& interface : interfaces)
        if (!interface.loopback && interface.hardwareAddress)
            return interface.hardwareAddress;
    return std::nullopt;
}

PrimaryHardwareAddress primaryHardwareAddress() {
    PrimaryHardwareAddress result;
    std::ifstream routeTable("/proc/net/route");
    std::optional<std::string> defaultInterface;
    if (routeTable)
        defaultInterface = defaultRouteInterface(routeTable);
    auto interfaces = listNetworkInterfaces(result.status);
    // A status of 0 does not promise an address: with only loopback present, the choice comes back
    // empty.
    if (result.status == 0)
        result.address = choosePrimaryHardwareAddress(defaultInterface, interfaces);
    return result;
}

} // namespace platform
