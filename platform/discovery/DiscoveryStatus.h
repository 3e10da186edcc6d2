#pragma once

// Outcomes of the DNS service discovery calls (ServiceBrowser, ServiceResolver,
// resolveService).

namespace platform {

enum class DiscoveryStatus {
    Ok = 0,
    // No service discovery daemon could be reached (it is not running, or
    // there is no system bus). A browser list then stays empty.
    DaemonNotRunning,
    // The daemon went away while a browse or resolve was running.
    Disconnected,
    // No answer within the time allowed.
    TimedOut,
    // The daemon knows no such service.
    NotFound,
    // A service type, name or domain that is not well formed.
    BadParameter,
    // Any other failure of the daemon or its connection.
    Failed,
};

// A short English sentence for the status ("the service discovery daemon is not
// running"), for messages and logs.
const char* discoveryStatusText(DiscoveryStatus status);

} // namespace platform
