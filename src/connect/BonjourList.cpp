/*
 * Turns the browser's reports into numbered rows and tells a view about them. A report enters
 * NetServicesCallback, which either resolves the service and adds a row for each address or takes
 * out the rows of that name. Both ways end in one map, from which the text, sort and selection
 * calls look up a row by its id. The view is called after the map has changed, so whatever it asks
 * back is already up to date.
 */
#include "connect/BonjourList.h"

#include "connect/HostAddress.h"

#include "platform/discovery/ServiceBrowser.h"
#include "platform/discovery/ServiceResolver.h"

#include <string>

// The handlers capture this, so the list must stay where it was made, which the deleted copy
// operations ensure. mBrowseStatus is handed to start and is later overwritten by the failed
// handler.
BonjourList::BonjourList(View* view) : mView(view) {
    mBrowser = platform::ServiceBrowser::start(
        kServiceType, "",
        {
            .added = [this](const platform::ServiceIdentity& s) { NetServicesCallback(s, false); },
            .removed = [this](const platform::ServiceIdentity& s) { NetServicesCallback(s, true); },
            .failed = [this](platform::DiscoveryStatus status) { mBrowseStatus = status; },
        },
        mBrowseStatus);
}

BonjourList::BonjourList(View* view, WithoutBrowsing) : mView(view) {}

BonjourList::~BonjourList() {
    mBrowser.reset();
}

void BonjourList::NetServicesCallback(const platform::ServiceIdentity& service, bool removed) {
    const platform::StringRef name = platform::String::fromUtf8(service.name);
    if (!name) {
        return;
    }
    // A removal needs only the name, so it is done before the resolve, which could block the loop
    // for a service that is already gone.
    if (removed) {
        RemoveServiceRows(name);
        return;
    }
    // Blocks the loop for up to the time-out, as the dialog has always done; the
    // loop's other events wait meanwhile, in order.
    platform::ResolvedService resolved;
    // Without a browser the list of interfaces is simply empty.
    const std::vector<int> interfaces =
        mBrowser ? mBrowser->interfacesOf(service) : std::vector<int>{};
    // A service that does not resolve in time gets no row, and the failure is not reported to the
    // view.
    if (platform::resolveService(service, kResolveTimeout, resolved, interfaces) !=
        platform::DiscoveryStatus::Ok) {
        return;
    }
    AddServiceRows(name, resolved.addresses);
}

std::vector<BonjourList::RowId>
BonjourList::AddServiceRows(const platform::StringRef& name,
                            const std::vector<platform::Ipv4Address>& addresses) {
    std::vector<RowId> ids;
    if (!name) {
        return ids;
    }
    for (const platform::Ipv4Address& address : addresses) {
        // The ids only rise, so the map's key order is the order of adding, on which Rows and
        // SetPrinterNameWithHostName rely. In a new list, two addresses get the ids 1 and 2, both
        // with the same name.
        const RowId id = mNextRowId++;
        mRows.emplace(id, Row{id, name, platform::String::fromUtf8(address.text())});
        ids.push_back(id);
    }
    if (mView != nullptr && !ids.empty()) {
        mView->RowsAdded(ids);
    }
    return ids;
}

std::vector<BonjourList::RowId> BonjourList::RemoveServiceRows(const platform::StringRef& name) {
    std::vector<RowId> ids;
    if (!name) {
        return ids;
    }
    for (auto it = mRows.begin(); it != mRows.end();) {
        if (it->second.name->equals(*name)) {
            // The id is noted before the erase, which invalidates the iterator; the walk goes on
            // from the one that erase returns.
            ids.push_back(it->first);
            it = mRows.erase(it);
        } else {
            ++it;
        }
    }
    if (mView != nullptr && !ids.empty()) {
        mView->RowsRemoved(ids);
    }
    return ids;
}

std::vector<BonjourList::Row> BonjourList::Rows() const {
    std::vector<Row> rows;
    rows.reserve(mRows.size());
    for (const auto& [id, row] : mRows) {
        rows.push_back(row);
    }
    return rows;
}

const BonjourList::Row* BonjourList::FindRow(RowId id) const {
    auto it = mRows.find(id);
    return it == mRows.end() ? nullptr : &it->second;
}

platform::StringRef BonjourList::ItemText(RowId id, uint32_t property) const {
    const Row* row = FindRow(id);
    if (row == nullptr) {
        return nullptr;
    }
    if (property == kNameProperty) {
        return row->name;
    }
    if (property == kAddressProperty) {
        return row->address;
    }
    return nullptr;
}

bool BonjourList::ItemSortsBefore(RowId a, RowId b, uint32_t property) const {
    const Row* first = FindRow(a);
    const Row* second = FindRow(b);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    if (property == kNameProperty) {
        // Equal names sort before each other in neither direction, as a sort compare must answer.
        return first->name->compare(*second->name, true) < 0;
    }
    if (property == kAddressProperty) {
        return first->address->compareNumerically(*second->address) < 0;
    }
    return false;
}

void BonjourList::ItemNotification(RowId id, uint32_t message) {
    if (message != kItemSelected) {
        return;
    }
    const Row* row = FindRow(id);
    if (row == nullptr) {
        return;
    }
    mChosenName = row->name;
    if (mView != nullptr) {
        mView->SetAddressText(row->address);
    }
}

void BonjourList::SetPrinterNameWithHostName(const char* text) {
    std::string dotted;
    if (!ResolveHostToAddrString(text, dotted)) {
        return;
    }
    // A host name and a dotted address both arrive here as dotted decimal, so one text comparison
    // with the rows serves for both.
    const platform::StringRef address = platform::String::fromUtf8(dotted);
    for (const auto& [id, row] : mRows) {
        if (row.address->equals(*address)) {
            mChosenName = row.name;
            return;
        }
    }
}
