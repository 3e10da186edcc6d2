/*
 * Keeps one entry per service with the interfaces it is seen on, in a plain list searched by
 * equality from the front. An entry exists only while its interface list is non-empty: add creates
 * it with its first interface, remove erases it with its last. That is what lets the two return
 * values report a service appearing and disappearing.
 */
#include "platform/discovery/ServiceInstances.h"

#include <algorithm>

namespace platform {

std::vector<ServiceInstances::Entry>::iterator
ServiceInstances::find(const ServiceIdentity& service) {
    return std::find_if(mEntries.begin(), mEntries.end(),
                        [&](const Entry& entry) { return entry.service == service; });
}

std::vector<ServiceInstances::Entry>::const_iterator
ServiceInstances::find(const ServiceIdentity& service) const {
    return std::find_if(mEntries.begin(), mEntries.end(),
                        [&](const Entry& entry) { return entry.service == service; });
}

bool ServiceInstances::add(const ServiceIdentity& service, int interfaceIndex) {
    auto entry = find(service);
    if (entry == mEntries.end()) {
        mEntries.push_back({service, {interfaceIndex}});
        return true;
    }
    if (std::find(entry->interfaces.begin(), entry->interfaces.end(), interfaceIndex) ==
        entry->interfaces.end()) {
        entry->interfaces.push_back(interfaceIndex);
    }
    return false;
}

bool ServiceInstances::remove(const ServiceIdentity& service, int interfaceIndex) {
    auto entry = find(service);
    if (entry == mEntries.end()) {
        return false;
    }
    // With a service on interfaces 2 and 3, removing 2 leaves {3} and answers false. Removing 3
    // then empties the list, and the entry goes with it, so that the next add creates it again and
    // answers true.
    auto where = std::find(entry->interfaces.begin(), entry->interfaces.end(), interfaceIndex);
    if (where == entry->interfaces.end()) {
        return false;
    }
    entry->interfaces.erase(where);
    if (!entry->interfaces.empty()) {
        return false;
    }
    mEntries.erase(entry);
    return true;
}

std::vector<int> ServiceInstances::interfacesOf(const ServiceIdentity& service) const {
    auto entry = find(service);
    return entry == mEntries.end() ? std::vector<int>{} : entry->interfaces;
}

std::vector<ServiceIdentity> ServiceInstances::services() const {
    std::vector<ServiceIdentity> out;
    out.reserve(mEntries.size());
    for (const Entry& entry : mEntries) {
        out.push_back(entry.service);
    }
    return out;
}

} // namespace platform
