/*
 * Checks how the primary hardware address is picked: defaultRouteInterface reads an interface name
 * from a route table, and choosePrimaryHardwareAddress turns that name and the list of interfaces
 * into an address. Both are fed made-up data, so their results do not depend on the machine. The
 * last test asks the real system and checks only what does not depend on its network setup.
 */
#include "platform/system/HardwareAddress.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::HardwareAddress;
using platform::NetworkInterface;

namespace {

// The column titles of Linux's /proc/net/route, put before the rows in every case.
const char kTitles[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::optional<std::string> routeOf(const std::string& rows) {
    std::istringstream table(kTitles + rows);
    return platform::defaultRouteInterface(table);
}

const HardwareAddress kEth0 = {0x02, 0x42, 0xac, 0x11, 0x00, 0x02};
const HardwareAddress kWlan0 = {0x3c, 0x22, 0xfb, 0x01, 0x02, 0x03};

} // namespace

TEST(HardwareAddress, DefaultRouteIsTheUpZeroRouteWithTheLowestMetric) {
    struct Case {
        const char* rows;
        std::optional<std::string> expected;
    };
    // Addresses and flags are hexadecimal. Flag bit 1 means up and bit 2 means through a gateway,
    // so 0003 is usable and 0002 is not. In the second case metric 100 beats 600 although its row
    // comes later.
    const Case cases[] = {
        {"eth0\t00000000\t010011AC\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n",
         "eth0"},
        {"wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "eth1\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "eth1"},
        // A route that is not up, and a network route, are not the default route.
        {"eth0\t00000000\t010011AC\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n",
         std::nullopt},
        {"garbage line\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routeOf(c.rows), c.expected) << c.rows;
}

TEST(HardwareAddress, PrefersTheDefaultRouteInterfaceThenTheFirstWithAnAddress) {
    // wlan0 stands before eth0, so kEth0 can only come from the route's name and kWlan0 is the
    // fallback.
    const std::vector<NetworkInterface> interfaces = {
        {"lo", true, std::nullopt},
        {"tun0", false, std::nullopt},
        {"wlan0", false, kWlan0},
        {"eth0", false, kEth0},
    };
    EXPECT_EQ(platform::choosePrimaryHardwareAddress("eth0", interfaces), kEth0);
    // A default route through an interface without a hardware address, or none at all.
    EXPECT_EQ(platform::choosePrimaryHardwareAddress("tun0", interfaces), kWlan0);
    EXPECT_EQ(platform::choosePrimaryHardwareAddress(std::nullopt, interfaces), kWlan0);
    // A loopback interface is not chosen, even when the route names it and it has an address.
    EXPECT_EQ(platform::choosePrimaryHardwareAddress("lo", {{"lo", true, kEth0}}), std::nullopt);
    EXPECT_EQ(platform::choosePrimaryHardwareAddress(std::nullopt, {}), std::nullopt);
}

TEST(HardwareAddress, ListsThisMachinesInterfaces) {
    int status = -1;
    auto interfaces = platform::listNetworkInterfaces(status);
    EXPECT_EQ(status, 0);
    for (const auto& interface : interfaces) {
        if (interface.loopback) {
            EXPECT_FALSE(interface.hardwareAddress) << interface.name;
        }
    }
    // The address itself may be absent, so only the status is compared.
    auto primary = platform::primaryHardwareAddress();
    EXPECT_EQ(primary.status, 0);
}
