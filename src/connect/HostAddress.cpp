/*
 * Turns a typed host into four address bytes or dotted text. LookupHostAddress tries the text as a
 * dotted address first and asks the resolver only when that fails; ResolveHostToAddrString formats
 * its result.
 */
#include "connect/HostAddress.h"

#include "platform/system/HostResolver.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <arpa/inet.h>

uint32_t InetToAddr(const char* text) {
    if (text == nullptr) {
        return kInetAddrNone;
    }
    return ::inet_addr(text);
}

int32_t LookupHostAddress(const char* text, HostAddressRecord* record) {
    if (text == nullptr || record == nullptr) {
        return kHostLookupBadParameter;
    }
    std::memset(record, 0, sizeof *record);

    const uint32_t dotted = InetToAddr(text);
    if (dotted != kInetAddrNone) {
        record->family = kHostAddressFamilyInet;
        // Both values are already in network order, so the bytes are copied without swapping.
        std::memcpy(record->address, &dotted, sizeof record->address);
        return kHostLookupOk;
    }

    std::vector<platform::Ipv4Address> addresses;
    if (platform::resolveIpv4Host(text, addresses) != platform::kHostFound) {
        return kHostLookupNoSuchHost;
    }
    record->family = kHostAddressFamilyInet;
    std::memcpy(record->address, addresses.front().bytes.data(), sizeof record->address);
    return kHostLookupOk;
}

bool ResolveHostToAddrString(const char* text, std::string& address) {
    HostAddressRecord record;
    if (LookupHostAddress(text, &record) != kHostLookupOk) {
        return false;
    }
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", record.address[0], record.address[1],
                  record.address[2], record.address[3]);
    address = dotted;
    return true;
}
