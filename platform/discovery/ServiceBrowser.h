#pragma once

// Browsing for DNS-SD services of one type over the system's service discovery
// daemon (Avahi), IPv4 only.
//
// Events are delivered on the default main context: whichever loop iterates it
// (the toolkit's main loop, a modal loop inside it) calls the handlers, on that
// loop's thread, never from inside the daemon connection's own dispatch. So a
// handler may block (resolveService), run a nested loop, or destroy the
// browser; after the browser is destroyed no handler is called.
//
// Use:
//   platform::DiscoveryStatus status;
//   auto browser = platform::ServiceBrowser::start("_printer._tcp", "", {
//       .added = [&](const platform::ServiceIdentity& s) { ... },
//       .removed = [&](const platform::ServiceIdentity& s) { ... },
//   }, status);
//   if (!browser) show(platform::discoveryStatusText(status));   // an empty list

#include "platform/discovery/DiscoveredService.h"
#include "platform/discovery/DiscoveryStatus.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class ServiceBrowser {
public:
    struct Handlers {
        // A service appeared. Called once per service, however many network
        // interfaces it is announced on.
        std::function<void(const ServiceIdentity&)> added = nullptr;
        // The service went away from the last interface it was seen on.
        std::function<void(const ServiceIdentity&)> removed = nullptr;
        // The daemon has reported every service it knew of when browsing began
        // (also called again after it has answered later changes).
        std::function<void()> settled = nullptr;
        // Browsing has stopped for good (the daemon went away); the services
        // seen are forgotten without removed calls. Nothing follows.
        std::function<void(DiscoveryStatus)> failed = nullptr;
    };

    // Starts browsing services of type ("_printer._tcp"; a final dot is
    // allowed) in domain ("" for the default browse domain). Answers null, with
    // status telling why, when browsing cannot start: DaemonNotRunning when no
    // daemon can be reached, BadParameter for a malformed type or domain. Never
    // waits for the network; the first events follow from the loop.
    static std::unique_ptr<ServiceBrowser> start(std::string_view type, std::string_view domain,
                                                 Handlers handlers, DiscoveryStatus& status);

    // Stops browsing; events not yet delivered are dropped.
    ~ServiceBrowser();

    ServiceBrowser(const ServiceBrowser&) = delete;
    ServiceBrowser& operator=(const ServiceBrowser&) = delete;

    // The services seen now (their added calls delivered or pending), in the
    // order they appeared.
    std::vector<ServiceIdentity> services() const;

    // The network interfaces (indexes) service is announced on now, first seen
    // first; empty for a service not seen. resolveService can ask on each.
    std::vector<int> interfacesOf(const ServiceIdentity& service) const;

    class Impl;

private:
    explicit ServiceBrowser(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> mImpl;
};

} // namespace platform
