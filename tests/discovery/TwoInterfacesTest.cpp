// A service announced on two network interfaces, against a real Avahi daemon
// allowed on both ends of the veth pair (ctest runs these tests with
// AVAHI_NETNS_BOTH_ENDS=1): one add, one remove, both addresses resolved.

#include "platform/discovery/ServiceBrowser.h"
#include "platform/discovery/ServiceResolver.h"

#include "support/AvahiNetns.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

std::string SecondAddress() {
    const char* address = std::getenv("AVAHI_NETNS_SECOND_ADDRESS");
    return address != nullptr ? address : "";
}

TEST(TwoInterfacesNetns, AServiceOnTwoInterfacesIsOneAddAndOneRemove) {
    KZO_REQUIRE_AVAHI_NETNS();
    ASSERT_FALSE(SecondAddress().empty()) << "run with AVAHI_NETNS_BOTH_ENDS=1 (ctest does)";
    kzotest::PublishedPrinter office("Office Printer", 631);
    ASSERT_TRUE(office.Published()) << office.Output();

    std::vector<ServiceIdentity> added, removed;
    DiscoveryStatus status = DiscoveryStatus::Failed;
    auto browser =
        ServiceBrowser::start("_printer._tcp", "",
                              {.added = [&](const ServiceIdentity& s) { added.push_back(s); },
                               .removed = [&](const ServiceIdentity& s) { removed.push_back(s); }},
                              status);
    ASSERT_NE(browser, nullptr) << discoveryStatusText(status);
    const ServiceIdentity office_{"Office Printer", "_printer._tcp", "local"};
    ASSERT_TRUE(
        kzotest::RunMainLoopUntil([&] { return browser->interfacesOf(office_).size() == 2; }, 15s));
    kzotest::RunMainLoopFor(500ms);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], office_);

    // Asked on both interfaces, the resolve collects both addresses.
    ResolvedService resolved;
    ASSERT_EQ(resolveService(office_, 5s, resolved, browser->interfacesOf(office_)),
              DiscoveryStatus::Ok);
    std::vector<std::string> addresses;
    for (const Ipv4Address& address : resolved.addresses) {
        addresses.push_back(address.text());
    }
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(addresses, (std::vector<std::string>{kzotest::AvahiNetnsAddress(), SecondAddress()}));

    // Asked on any interface, it answers one of them.
    ResolvedService any;
    ASSERT_EQ(resolveService(office_, 5s, any), DiscoveryStatus::Ok);
    EXPECT_EQ(any.addresses.size(), 1u);

    office.Withdraw();
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return !removed.empty(); }, 15s));
    kzotest::RunMainLoopFor(500ms);
    EXPECT_EQ(removed, std::vector<ServiceIdentity>{office_});
    EXPECT_TRUE(browser->services().empty());
}

} // namespace
