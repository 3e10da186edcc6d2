#pragma once

// The list-view side of BonjourList: the address dialog's printer list control
// shows the rows of a BonjourList in two text columns (the service name under
// BonjourList::kNameProperty 'bNam', the address under kAddressProperty 'ipAd'),
// sorts them when the user clicks a column's header (names ignoring case,
// addresses numerically), and a row the user selects puts its address into the
// dialog's address field and makes its name the chosen one.
//
// The list control finds its BonjourList through the 4-byte control property
// (kPropertyCreator, kPropertyTag). It holds a handle, a number that stands for
// the list in a table of living lists, never the list's address: an address does
// not fit into 4 bytes on a 64-bit system, and a handle whose list is gone finds
// nothing, so a callback that comes late does no harm.
//
// Use (the dialog, with its two controls):
//   BonjourListView printers(addressField, printerList);   // browses at once
//   ... the dialog's modal loop runs; rows come and go in the list control ...
//   printers.List().GetPrinterName();                       // the chosen name

#include "connect/BonjourList.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/ListView.h"

#include <cstdint>
#include <memory>
#include <vector>

class BonjourListView final : public BonjourList::View {
public:
    // The property of the list control that finds its BonjourList.
    static constexpr platform::FourCharCode kPropertyCreator = platform::fourCharCode("KZO ");
    static constexpr platform::FourCharCode kPropertyTag = platform::fourCharCode("REFC");

    // Shows a BonjourList that starts browsing at once in printerList (a list view
    // control) and writes selected addresses into addressField (an edit text).
    // Either control may be null; the list then has nowhere to show its rows.
    BonjourListView(platform::ControlRef addressField, platform::ControlRef printerList);
    // The same over a list that does not browse (its rows come from
    // List().AddServiceRows and RemoveServiceRows).
    BonjourListView(platform::ControlRef addressField, platform::ControlRef printerList,
                    BonjourList::WithoutBrowsing);
    // Stops browsing; the list control's property then finds nothing.
    ~BonjourListView() override;

    BonjourListView(const BonjourListView&) = delete;
    BonjourListView& operator=(const BonjourListView&) = delete;

    BonjourList& List() { return *mList; }
    const BonjourList& List() const { return *mList; }

    // The BonjourList the list control's property stands for. Null when the
    // control has no such property (status then kControlPropertyNotFound), or
    // when the property does not hold a handle of a living list (status 0).
    static std::shared_ptr<BonjourList> FromListControl(const platform::Control& list,
                                                        int* status = nullptr);

    // --- The list control's callbacks ---

    // Item data: the row's name for 'bNam', its address for 'ipAd'; nothing for
    // other properties (the container property included: rows have no children).
    // Answers the error of the property lookup, or 0 (also when the list is gone).
    static int DataBrowserItemDataGet(platform::Control& list, platform::ItemId item,
                                      platform::PropertyId property, platform::ItemData& data,
                                      bool setValue);
    // Sort compare: whether row a sorts before row b in the column; false when
    // the list cannot be found.
    static bool DataBrowserItemCompare(platform::Control& list, platform::ItemId a,
                                       platform::ItemId b, platform::PropertyId property);
    // Item notification: a selected row fills the address field and chooses its
    // name; other messages do nothing.
    static void DataBrowserItemChanged(platform::Control& list, platform::ItemId item,
                                       platform::ListNotification message);

    // --- BonjourList::View ---
    void RowsAdded(const std::vector<BonjourList::RowId>& ids) override;
    void RowsRemoved(const std::vector<BonjourList::RowId>& ids) override;
    void SetAddressText(const platform::StringRef& address) override;

private:
    // Ties the list control to mList: the property and the callbacks.
    void Attach();

    platform::ControlRef mAddressField;
    platform::ControlRef mPrinterList;
    int32_t mHandle = 0;
    // Declared last: it goes first, so that no row reaches a view half gone.
    std::shared_ptr<BonjourList> mList;
};
