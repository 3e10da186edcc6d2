// Browsing for printers against a real Avahi daemon, inside the network
// namespace of tests/support/avahi-netns.

#include "platform/discovery/ServiceBrowser.h"
#include "platform/discovery/ServiceResolver.h"

#include "support/AvahiNetns.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The browser's events, in order.
struct Recorder {
    std::vector<ServiceIdentity> added;
    std::vector<ServiceIdentity> removed;
    std::vector<DiscoveryStatus> failures;
    int settled = 0;

    // The lambdas capture this, so the recorder has to outlive the browser it is given to and must
    // not move meanwhile. The tests declare it before the browser, which is therefore destroyed
    // first.
    ServiceBrowser::Handlers Handlers() {
        return {
            .added = [this](const ServiceIdentity& s) { added.push_back(s); },
            .removed = [this](const ServiceIdentity& s) { removed.push_back(s); },
            .settled = [this] { ++settled; },
            .failed = [this](DiscoveryStatus status) { failures.push_back(status); },
        };
    }

    // Sorts a copy, because the order in which the daemon reports services is not fixed, and
    // leaves added as it arrived. Duplicates stay in: a service added twice gives three names for
    // two printers and fails the comparison.
    std::vector<std::string> AddedNames() const {
        std::vector<std::string> names;
        for (const ServiceIdentity& s : added) {
            names.push_back(s.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(ServiceBrowserNetns, TwoPublishedPrintersAreExactlyTwoAdds) {
    KZO_REQUIRE_AVAHI_NETNS();
    kzotest::PublishedPrinter office("Office Printer", 631, {"note=first floor", "pdl=ps"});
    kzotest::PublishedPrinter lab("Lab", 9100);
    ASSERT_TRUE(office.Published()) << office.Output();
    ASSERT_TRUE(lab.Published()) << lab.Output();

    Recorder events;
    // Starts as Failed, so that an Ok after the call can only have been written by start.
    DiscoveryStatus status = DiscoveryStatus::Failed;
    // The type is given with a trailing dot and the domain is empty, yet the identities checked
    // below must read "_printer._tcp" and "local". A caller can thus compare identities without
    // caring how the browse was spelled.
    auto browser = ServiceBrowser::start("_printer._tcp.", "", events.Handlers(), status);
    ASSERT_NE(browser, nullptr) << discoveryStatusText(status);
    EXPECT_EQ(status, DiscoveryStatus::Ok);

    // The wait takes two or more adds, so a surplus one does not make it run into the timeout; the
    // exact count is checked after the extra second below.
    ASSERT_TRUE(kzotest::RunMainLoopUntil(
        [&] { return events.added.size() >= 2 && events.settled > 0; }, 15s));
    // Nothing more comes: each service is one add.
    kzotest::RunMainLoopFor(1s);
    EXPECT_EQ(events.AddedNames(), (std::vector<std::string>{"Lab", "Office Printer"}));
    EXPECT_TRUE(events.removed.empty());
    EXPECT_TRUE(events.failures.empty());
    for (const ServiceIdentity& service : events.added) {
        EXPECT_EQ(service.type, "_printer._tcp");
        EXPECT_EQ(service.domain, "local");
        // One interface is expected per service here; with both ends of the veth pair allowed it
        // would be two.
        EXPECT_EQ(browser->interfacesOf(service).size(), 1u);
    }
    EXPECT_EQ(browser->services().size(), 2u);

    // Each identity goes from the browser to the resolver just as it was received, together with
    // the interfaces the browser saw it on, so the browser has to be alive still.
    for (const ServiceIdentity& service : events.added) {
        SCOPED_TRACE(service.name);
        ResolvedService resolved;
        ASSERT_EQ(resolveService(service, 5s, resolved, browser->interfacesOf(service)),
                  DiscoveryStatus::Ok);
        ASSERT_EQ(resolved.addresses.size(), 1u);
        EXPECT_EQ(resolved.addresses[0].text(), kzotest::AvahiNetnsAddress());
        EXPECT_EQ(resolved.hostName, "kzo-avahi-netns.local");
        EXPECT_EQ(resolved.service, service);
        if (service.name == "Office Printer") {
            EXPECT_EQ(resolved.port, 631);
            // avahi-publish lists its strings last first; the set is what counts.
            std::vector<std::string> txt = resolved.txt;
            std::sort(txt.begin(), txt.end());
            EXPECT_EQ(txt, (std::vector<std::string>{"note=first floor", "pdl=ps"}));
        } else {
            EXPECT_EQ(resolved.port, 9100);
        }
    }
}

TEST(ServiceBrowserNetns, AWithdrawnPrinterIsOneRemove) {
    KZO_REQUIRE_AVAHI_NETNS();
    kzotest::PublishedPrinter office("Office Printer", 631);
    kzotest::PublishedPrinter lab("Lab", 9100);
    ASSERT_TRUE(office.Published() && lab.Published());

    Recorder events;
    DiscoveryStatus status = DiscoveryStatus::Failed;
    auto browser = ServiceBrowser::start("_printer._tcp", "local", events.Handlers(), status);
    ASSERT_NE(browser, nullptr) << discoveryStatusText(status);
    // Both adds must be in before the withdrawal, since a printer withdrawn before it was seen
    // might never produce the remove awaited next.
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return events.added.size() == 2; }, 15s));

    lab.Withdraw();
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return !events.removed.empty(); }, 15s));
    // The wait above ends at the first remove; this half second gives a second one the time to
    // show up and fail the count.
    kzotest::RunMainLoopFor(500ms);
    ASSERT_EQ(events.removed.size(), 1u);
    EXPECT_EQ(events.removed[0].name, "Lab");
    // The browser's own list must follow the events: two services less the withdrawn one leaves
    // one.
    ASSERT_EQ(browser->services().size(), 1u);
    EXPECT_EQ(browser->services()[0].name, "Office Printer");
}

TEST(ServiceBrowserNetns, AHandlerMayDestroyItsBrowser) {
    KZO_REQUIRE_AVAHI_NETNS();
    kzotest::PublishedPrinter office("Office Printer", 631);
    kzotest::PublishedPrinter lab("Lab", 9100);
    ASSERT_TRUE(office.Published() && lab.Published());

    // Declared ahead of start so that the handler can capture it by reference. Events come only
    // while the main loop runs, so the pointer is already assigned when the handler resets it.
    std::unique_ptr<ServiceBrowser> browser;
    int added = 0;
    DiscoveryStatus status = DiscoveryStatus::Failed;
    browser = ServiceBrowser::start("_printer._tcp", "",
                                    {.added =
                                         [&](const ServiceIdentity&) {
                                             ++added;
                                             // This destroys the browser in the middle of its own
                                             // call. The count is raised first, and no capture is
                                             // used after the reset, because the lambda may go
                                             // together with the browser.
                                             browser.reset();
                                         }},
                                    status);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return added > 0; }, 15s));
    kzotest::RunMainLoopFor(500ms);
    // Two printers are published, so a browser that kept delivering after its destruction would
    // bring the count to 2.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(browser, nullptr);
}

} // namespace
