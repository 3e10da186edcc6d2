// What browsing does when the daemon goes away or is not there: errors the
// caller can show as an empty list, never a hang or a crash. Inside the network
// namespace of tests/support/avahi-netns, whose daemon this test stops.

#include "connect/BonjourList.h"

#include "platform/discovery/ServiceBrowser.h"
#include "platform/discovery/ServiceResolver.h"

#include "support/AvahiNetns.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

using namespace platform;
using namespace std::chrono_literals;

namespace {

TEST(DaemonGoneNetns, BrowsingEndsWithAnErrorAndLaterCallsFailAtOnce) {
    KZO_REQUIRE_AVAHI_NETNS();
    const pid_t daemon = kzotest::AvahiNetnsDaemonPid();
    ASSERT_GT(daemon, 0);
    kzotest::PublishedPrinter office("Office Printer", 631);
    ASSERT_TRUE(office.Published());

    int added = 0, removed = 0;
    std::vector<DiscoveryStatus> failures;
    DiscoveryStatus status = DiscoveryStatus::Failed;
    auto browser =
        ServiceBrowser::start("_printer._tcp", "",
                              {.added = [&](const ServiceIdentity&) { ++added; },
                               .removed = [&](const ServiceIdentity&) { ++removed; },
                               .failed = [&](DiscoveryStatus s) { failures.push_back(s); }},
                              status);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return added == 1; }, 15s));

    ASSERT_EQ(::kill(daemon, SIGTERM), 0);
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return !failures.empty(); }, 15s));
    kzotest::RunMainLoopFor(300ms);
    EXPECT_EQ(failures, std::vector<DiscoveryStatus>{DiscoveryStatus::Disconnected});
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(browser->services().empty());
    browser.reset();

    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(ServiceBrowser::start("_printer._tcp", "", {}, status), nullptr);
    EXPECT_EQ(status, DiscoveryStatus::DaemonNotRunning);
    ResolvedService resolved;
    EXPECT_EQ(resolveService({"Office Printer", "_printer._tcp", "local"}, 5s, resolved),
              DiscoveryStatus::DaemonNotRunning);
    // The dialog's list is empty and says why.
    BonjourList printers(nullptr);
    EXPECT_EQ(printers.GetBrowseStatus(), platform::DiscoveryStatus::DaemonNotRunning);
    kzotest::RunMainLoopFor(200ms);
    EXPECT_EQ(printers.RowCount(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s);
}

} // namespace
