#pragma once

// Resolving a DNS-SD service (as a ServiceBrowser reports it) to its host, IPv4
// addresses, port and TXT record, over the system's service discovery daemon.
//
// Two forms:
// - resolveService blocks until the answer or the time-out. It talks to the
//   daemon over a connection of its own and waits on a private loop, so no
//   event of the caller's loop (toolkit, timers, browsers) is dispatched while
//   it waits, and it may be called from a browser's handler.
// - ServiceResolver::start answers later, on the default main context, like a
//   ServiceBrowser.

#include "platform/discovery/DiscoveredService.h"
#include "platform/discovery/DiscoveryStatus.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Resolves service, waiting at most timeout. With interfaces (as
// ServiceBrowser::interfacesOf gives them) the service is asked for on each of
// them at once and out.addresses collects every distinct address answered
// before the time-out, in the order of the interfaces; without, it is asked for
// once on any interface. Answers Ok with at least one address; otherwise
// TimedOut, NotFound, DaemonNotRunning, Disconnected, BadParameter or Failed,
// with out left as it was.
DiscoveryStatus resolveService(const ServiceIdentity& service, std::chrono::milliseconds timeout,
                               ResolvedService& out, const std::vector<int>& interfaces = {});

class ServiceResolver {
public:
    // Called once: Ok with the resolved service (one address), or the failure
    // with an empty one.
    using Handler = std::function<void(DiscoveryStatus, const ResolvedService&)>;

    // Starts resolving service; the daemon's own time-out applies. Answers null,
    // with status telling why, when the resolve cannot start.
    static std::unique_ptr<ServiceResolver> start(const ServiceIdentity& service, Handler handler,
                                                  DiscoveryStatus& status);

    // Cancels a resolve still running; its handler is not called.
    ~ServiceResolver();

    ServiceResolver(const ServiceResolver&) = delete;
    ServiceResolver& operator=(const ServiceResolver&) = delete;

    class Impl;

private:
    explicit ServiceResolver(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> mImpl;
};

} // namespace platform
