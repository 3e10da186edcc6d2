#pragma once

// Host-name resolution to IPv4 addresses through the C library's resolver
// (getaddrinfo restricted to AF_INET: the hosts file, DNS and whatever else the
// system's name service switch lists). A numeric address ("10.77.0.1") resolves
// to itself without a query.
//
// Names in the reserved "invalid" domain ("printer.invalid", "x.INVALID.") are
// never looked up: they answer kHostNotFound at once, as RFC 6761 asks of name
// resolution libraries.

#include "platform/system/Ipv4Address.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Statuses of resolveIpv4Host.
inline constexpr int kHostFound = 0;
// The name is empty, holds a NUL byte, or the resolver knows no IPv4 address
// for it.
inline constexpr int kHostNotFound = 1;
// The resolver could not be reached or gave no answer in time; asking again
// later may succeed.
inline constexpr int kHostLookupUnavailable = 2;
// Any other failure of the resolver (out of memory, a system error).
inline constexpr int kHostLookupFailed = 3;

// Resolves name to its IPv4 addresses, in the resolver's order without
// repeats, replacing the contents of addresses. Answers kHostFound with at
// least one address, or one of the failure statuses with addresses empty.
// Blocks for as long as the resolver takes.
int resolveIpv4Host(std::string_view name, std::vector<Ipv4Address>& addresses);

// A short sentence that tells what a status of resolveIpv4Host means.
const char* hostLookupStatusText(int status);

} // namespace platform
