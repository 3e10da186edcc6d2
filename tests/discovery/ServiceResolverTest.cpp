// Resolving printers against a real Avahi daemon, inside the network namespace
// of tests/support/avahi-netns.

#include "platform/discovery/ServiceResolver.h"
#include "platform/discovery/ServiceBrowser.h"

#include "support/AvahiNetns.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <optional>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The tests publish under this name and resolve this identity, so the two cannot drift apart.
const ServiceIdentity kOffice{"Office Printer", "_printer._tcp", "local"};

TEST(ServiceResolverNetns, BlockingResolveRunsNothingOfTheCallersLoop) {
    KZO_REQUIRE_AVAHI_NETNS();
    kzotest::PublishedPrinter office(kOffice.name, 631, {"rp=queue"});
    ASSERT_TRUE(office.Published()) << office.Output();

    // Due at once on the caller's loop: it must wait until the caller iterates.
    bool fired = false;
    // The comma expression sets the flag and then yields FALSE, which makes GLib drop the source
    // after one run. The lambda captures nothing, as it has to convert to a plain C callback; the
    // flag travels as user data.
    const guint source = g_timeout_add(
        0, [](gpointer flag) -> gboolean { return *static_cast<bool*>(flag) = true, FALSE; },
        &fired);
    // So are the browser's first events.
    int added = 0;
    DiscoveryStatus status = DiscoveryStatus::Failed;
    auto browser = ServiceBrowser::start(
        "_printer._tcp", "", {.added = [&](const ServiceIdentity&) { ++added; }}, status);
    ASSERT_NE(browser, nullptr);

    ResolvedService resolved;
    // The call blocks until it has an answer, with the timer and the browser's events both
    // pending. If it iterated the caller's loop while waiting, fired or added would have changed
    // by the next two checks.
    ASSERT_EQ(resolveService(kOffice, 5s, resolved), DiscoveryStatus::Ok);
    EXPECT_FALSE(fired);
    EXPECT_EQ(added, 0);
    ASSERT_EQ(resolved.addresses.size(), 1u);
    EXPECT_EQ(resolved.addresses[0].text(), kzotest::AvahiNetnsAddress());
    EXPECT_EQ(resolved.port, 631);
    EXPECT_EQ(resolved.txt, std::vector<std::string>{"rp=queue"});

    // The pending events were held back, not lost: once the caller iterates, both arrive. A
    // failure here does not end the test, so the cleanup below still runs.
    EXPECT_TRUE(kzotest::RunMainLoopUntil([&] { return fired && added == 1; }, 15s));
    if (!fired) {
        // A timer that has not run still points at the local flag and must go before the function
        // returns. One that has run is already removed, and removing its id again would be an
        // error in GLib.
        g_source_remove(source);
    }
}

TEST(ServiceResolverNetns, AServiceNobodyAnnouncesTimesOut) {
    KZO_REQUIRE_AVAHI_NETNS();
    ResolvedService resolved;
    // A marker that shows whether a resolve that times out writes to its output.
    resolved.hostName = "unchanged";
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(resolveService({"Nobody", "_printer._tcp", "local"}, 700ms, resolved),
              DiscoveryStatus::TimedOut);
    const auto took = std::chrono::steady_clock::now() - begun;
    // The lower bound shows that the whole timeout is waited out, the upper one that it is kept,
    // with room for a slow machine.
    EXPECT_GE(took, 700ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(resolved.hostName, "unchanged");
}

TEST(ServiceResolverNetns, AsynchronousResolveAnswersOnTheLoop) {
    KZO_REQUIRE_AVAHI_NETNS();
    kzotest::PublishedPrinter office(kOffice.name, 515);
    ASSERT_TRUE(office.Published());

    // Empty means that no answer has come yet, which no status value could tell apart from a real
    // answer.
    std::optional<DiscoveryStatus> answer;
    ResolvedService resolved;
    DiscoveryStatus status = DiscoveryStatus::Failed;
    auto resolver = ServiceResolver::start(
        kOffice,
        [&](DiscoveryStatus s, const ResolvedService& r) {
            answer = s;
            resolved = r;
        },
        status);
    ASSERT_NE(resolver, nullptr) << discoveryStatusText(status);
    // Starting must not call the handler; the answer is due only when the loop runs.
    EXPECT_FALSE(answer);
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return answer.has_value(); }, 15s));
    EXPECT_EQ(*answer, DiscoveryStatus::Ok);
    EXPECT_EQ(resolved.port, 515);
    ASSERT_EQ(resolved.addresses.size(), 1u);
    EXPECT_EQ(resolved.addresses[0].text(), kzotest::AvahiNetnsAddress());
}

} // namespace
