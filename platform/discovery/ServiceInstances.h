#pragma once

// The services a browser has seen, and on which network interfaces. The
// discovery daemon reports a service once per interface it is announced on;
// this book turns those reports into one appearance per service (its first
// interface) and one disappearance (its last).

#include "platform/discovery/DiscoveredService.h"

#include <vector>

namespace platform {

class ServiceInstances {
public:
    // Records service as seen on interfaceIndex. True when the service was seen
    // on no interface before (it has just appeared); false for another
    // interface of a known service, or a report repeated for the same interface.
    bool add(const ServiceIdentity& service, int interfaceIndex);

    // Forgets service on interfaceIndex. True when it is now seen on no
    // interface (it has gone away); false while other interfaces still have it,
    // or when it was not seen on that interface.
    bool remove(const ServiceIdentity& service, int interfaceIndex);

    // The interfaces service is seen on now, first seen first; empty when none.
    std::vector<int> interfacesOf(const ServiceIdentity& service) const;

    // The services seen now, in the order they appeared.
    std::vector<ServiceIdentity> services() const;

    bool empty() const { return mEntries.empty(); }
    void clear() { mEntries.clear(); }

private:
    struct Entry {
        ServiceIdentity service;
        std::vector<int> interfaces;
    };
    std::vector<Entry>::iterator find(const ServiceIdentity& service);
    std::vector<Entry>::const_iterator find(const ServiceIdentity& service) const;

    // Few services, kept in the order they appeared.
    std::vector<Entry> mEntries;
};

} // namespace platform
