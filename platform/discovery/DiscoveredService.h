#pragma once

// What DNS service discovery tells about a service: its identity as a browser
// reports it, and what resolving it gives.

#include "platform/system/Ipv4Address.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A service instance: name, type and domain together tell it apart from every
// other. Texts are UTF-8 as announced ("Office Printer", "_printer._tcp",
// "local").
struct ServiceIdentity {
    std::string name;
    std::string type;
    std::string domain;

    friend bool operator==(const ServiceIdentity&, const ServiceIdentity&) = default;
};

// A resolved service: the host that offers it, its IPv4 addresses, port and TXT
// record.
struct ResolvedService {
    ServiceIdentity service;
    // The host's name in the discovery domain ("printer-1.local").
    std::string hostName;
    // At least one address after a successful resolve, without repeats.
    std::vector<Ipv4Address> addresses;
    std::uint16_t port = 0;
    // The TXT record's strings in the record's order, usually "key=value".
    std::vector<std::string> txt;
};

} // namespace platform
