/*
 * Turns a host name into IPv4 addresses with one blocking getaddrinfo call and folds its error
 * codes into the header's statuses. Names that cannot have an answer are turned away before the
 * call. The entries found are then copied into plain address values, so the C library's list is
 * freed before the function returns. Nothing is kept between calls.
 */
#include "platform/system/HostResolver.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform {

namespace {

// True for a name whose last label is "invalid", with or without the final dot.
bool isInReservedInvalidDomain(std::string_view name) {
    // Only one final dot is dropped, so "x.invalid." is compared as "x.invalid".
    if (name.ends_with('.')) {
        name.remove_suffix(1);
    }
    constexpr std::string_view kLabel = "invalid";
    if (name.size() < kLabel.size()) {
        return false;
    }
    const std::string_view last = name.substr(name.size() - kLabel.size());
    // The label must be the whole name or follow a dot. "notinvalid" is 10 characters long, so the
    // character at index 10 - 7 - 1 = 2 is checked; it is 't', and the name is not reserved.
    if (name.size() > kLabel.size() && name[name.size() - kLabel.size() - 1] != '.') {
        return false;
    }
    // Folds only ASCII capitals, so the result does not depend on the locale.
    return std::equal(last.begin(), last.end(), kLabel.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
    });
}

// EAI_FAIL, a permanent failure, counts as not found, while the temporary EAI_AGAIN keeps a status
// of its own.
int statusOf(int gaiError) {
    switch (gaiError) {
    case EAI_NONAME:
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
    case EAI_FAIL:
        return kHostNotFound;
    case EAI_AGAIN:
        return kHostLookupUnavailable;
    default:
        return kHostLookupFailed;
    }
}

} // namespace

int resolveIpv4Host(std::string_view name, std::vector<Ipv4Address>& addresses) {
    addresses.clear();
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        isInReservedInvalidDomain(name)) {
        return kHostNotFound;
    }

    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One entry per address rather than one per socket type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string host(name);
    if (int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); error != 0) {
        return statusOf(error);
    }
    // Takes ownership only after a successful call, since a failed one yields no list to free.
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);

    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr ||
            entry->ai_addrlen < sizeof(sockaddr_in)) {
            continue;
        }
        sockaddr_in socketAddress;
        std::memcpy(&socketAddress, entry->ai_addr, sizeof socketAddress);
        Ipv4Address address;
        // sin_addr is already in network order, so its bytes are copied without swapping.
        std::memcpy(address.bytes.data(), &socketAddress.sin_addr, address.bytes.size());
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
            addresses.push_back(address);
        }
    }
    // If every entry was skipped the lookup still counts as not found, so kHostFound comes with at
    // least one address.
    return addresses.empty() ? kHostNotFound : kHostFound;
}

const char* hostLookupStatusText(int status) {
    switch (status) {
    case kHostFound:
        return "the host was found";
    case kHostNotFound:
        return "no IPv4 address is known for that host name";
    case kHostLookupUnavailable:
        return "the name server did not answer; try again later";
    default:
        return "the host name could not be resolved";
    }
}

} // namespace platform
