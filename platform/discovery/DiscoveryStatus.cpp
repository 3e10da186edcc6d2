/*
 * Maps each discovery status to a fixed English text; the strings are literals, so callers must
 * not free them.
 */
#include "platform/discovery/DiscoveryStatus.h"

namespace platform {

const char* discoveryStatusText(DiscoveryStatus status) {
    switch (status) {
    case DiscoveryStatus::Ok:
        return "no error";
    case DiscoveryStatus::DaemonNotRunning:
        return "the service discovery daemon is not running";
    case DiscoveryStatus::Disconnected:
        return "the connection to the service discovery daemon was lost";
    case DiscoveryStatus::TimedOut:
        return "the service did not answer in time";
    case DiscoveryStatus::NotFound:
        return "no such service is known";
    case DiscoveryStatus::BadParameter:
        return "the service type, name or domain is not well formed";
    case DiscoveryStatus::Failed:
        // Failed shares the final return with values outside the enumeration. Leaving out a
        // default label lets compilers warn about a status without a text.
        break;
    }
    return "service discovery failed";
}

} // namespace platform
