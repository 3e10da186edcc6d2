#pragma once

// The printers that announce themselves on the network (DNS-SD services of type
// "_printer._tcp."), as the rows of the address dialog's printer list: one row
// per IPv4 address of a resolved service, showing the service name and the
// address. Browsing starts when the list is made and runs on the main loop
// while the dialog is open.
//
// Rows keep their ids: an id comes from a counter, is never given out twice,
// and finds its row through a map, so taking a service's rows out leaves every
// other row showing its own name and address. The chosen name is a copy of its
// own, which outlives the row it came from.
//
// The list view sits on top of this class: it implements View (rows added and
// removed, the address field's text) and answers its control's callbacks with
// ItemText (item data), ItemSortsBefore (sort compare) and ItemNotification
// (item notification).
//
// Use:
//   BonjourList printers(&view);              // browses at once
//   ... the loop runs: view.RowsAdded({1, 2}) ...
//   printers.ItemText(1, BonjourList::kNameProperty);   // "Office Printer"
//   printers.ItemNotification(1, BonjourList::kItemSelected);
//   printers.GetPrinterName();                // "Office Printer"

#include "platform/discovery/DiscoveryStatus.h"
#include "platform/foundation/String.h"
#include "platform/system/Ipv4Address.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class ServiceBrowser;
struct ServiceIdentity;
} // namespace platform

class BonjourList {
public:
    // A row's id; never 0.
    using RowId = uint32_t;

    struct Row {
        RowId id = 0;
        platform::StringRef name;    // the service name
        platform::StringRef address; // dotted IPv4 address
    };

    // What a list view does with the rows.
    class View {
    public:
        virtual ~View() = default;
        // Rows were added, in order of their ids.
        virtual void RowsAdded(const std::vector<RowId>& ids) = 0;
        // Rows were taken out; their ids find nothing any more.
        virtual void RowsRemoved(const std::vector<RowId>& ids) = 0;
        // The address field of the dialog is to show address.
        virtual void SetAddressText(const platform::StringRef& address) = 0;
    };

    static constexpr const char* kServiceType = "_printer._tcp.";
    // How long the resolve of an announced service may block the loop.
    static constexpr std::chrono::milliseconds kResolveTimeout{5000};

    // The list control's column properties: the service name and the address.
    static constexpr uint32_t kNameProperty =
        (uint32_t{'b'} << 24) | (uint32_t{'N'} << 16) | (uint32_t{'a'} << 8) | uint32_t{'m'};
    static constexpr uint32_t kAddressProperty =
        (uint32_t{'i'} << 24) | (uint32_t{'p'} << 16) | (uint32_t{'A'} << 8) | uint32_t{'d'};
    // The item notification of a row the user selected.
    static constexpr uint32_t kItemSelected = 5;

    // Starts browsing for printers at once; view (not owned, may be null) hears
    // of the rows. When browsing cannot start, GetBrowseStatus() tells why and
    // the list stays empty.
    explicit BonjourList(View* view);

    // A list that does not browse: its rows come from AddServiceRows and
    // RemoveServiceRows only.
    struct WithoutBrowsing {};
    BonjourList(View* view, WithoutBrowsing);

    // Stops browsing.
    virtual ~BonjourList();

    BonjourList(const BonjourList&) = delete;
    BonjourList& operator=(const BonjourList&) = delete;

    // Ok while browsing runs; DaemonNotRunning when it could not start, the
    // failure when it stopped (the rows seen so far stay).
    platform::DiscoveryStatus GetBrowseStatus() const { return mBrowseStatus; }

    // --- The chosen printer ---

    // The service name of the chosen printer; null until one is chosen.
    const platform::StringRef& GetPrinterName() const { return mChosenName; }

    // Chooses the printer whose row holds the address that text (a host name or
    // a dotted address, 8-bit in the application's encoding) resolves to: the
    // first such row in the order rows were added. Nothing changes when text
    // does not resolve or no row has that address. May block on a host-name
    // lookup.
    void SetPrinterNameWithHostName(const char* text);

    // --- Rows ---

    // The rows, in the order they were added.
    std::vector<Row> Rows() const;
    std::size_t RowCount() const { return mRows.size(); }
    // The row with that id; null when there is none (any more).
    const Row* FindRow(RowId id) const;

    // Adds one row per address for the service name, in order, and answers
    // their ids (none for a null name or no address).
    std::vector<RowId> AddServiceRows(const platform::StringRef& name,
                                      const std::vector<platform::Ipv4Address>& addresses);
    // Takes out every row whose name equals name exactly and answers their ids.
    std::vector<RowId> RemoveServiceRows(const platform::StringRef& name);

    // --- The list view's callbacks ---

    // The text of row id in the column property: the name for kNameProperty,
    // the address for kAddressProperty; null for another property or no row.
    platform::StringRef ItemText(RowId id, uint32_t property) const;

    // True when row a sorts before row b in the column property: names compare
    // ignoring case, addresses numerically (10.0.0.9 before 10.0.0.10). False
    // for another property or when a row is missing.
    bool ItemSortsBefore(RowId a, RowId b, uint32_t property) const;

    // Acts on an item notification: kItemSelected puts the row's address into
    // the address field and chooses its name. Other messages, and ids without a
    // row, do nothing.
    void ItemNotification(RowId id, uint32_t message);

private:
    // The browser's report of a service that appeared (resolved, then one row
    // per IPv4 address) or went away (its rows taken out).
    void NetServicesCallback(const platform::ServiceIdentity& service, bool removed);

    View* mView = nullptr;
    platform::StringRef mChosenName;
    std::map<RowId, Row> mRows;
    RowId mNextRowId = 1;
    platform::DiscoveryStatus mBrowseStatus = platform::DiscoveryStatus::Ok;
    // Declared last: it goes first, so that no report reaches a list half gone.
    std::unique_ptr<platform::ServiceBrowser> mBrowser;
};
