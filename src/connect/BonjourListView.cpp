/*
 * Connects a BonjourList to the toolkit's list control in both directions. Changes of rows come in
 * through the View methods and go to the control; the control's static callbacks come back with
 * nothing but the control, so they read a handle from its property and look the list up in a
 * registry. Attach must run once the list exists, and the destructor cuts the lookup before it
 * lets the list go.
 */
#include "connect/BonjourListView.h"

#include "platform/printing/HandleRegistry.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <array>
#include <cstring>

namespace {

// The living lists by handle. Only weak references: a handle whose list is gone
// finds nothing.
platform::HandleRegistry<BonjourList>& listHandles() {
    static platform::HandleRegistry<BonjourList> registry;
    return registry;
}

// The bytes are copied in memory order and FromListControl copies them back the same way, so the
// byte order of the system does not matter.
std::array<std::uint8_t, sizeof(int32_t)> handleBytes(int32_t handle) {
    std::array<std::uint8_t, sizeof(int32_t)> bytes{};
    std::memcpy(bytes.data(), &handle, sizeof handle);
    return bytes;
}

} // namespace

BonjourListView::BonjourListView(platform::ControlRef addressField,
                                 platform::ControlRef printerList)
    : mAddressField(std::move(addressField)), mPrinterList(std::move(printerList)) {
    // The list receives this while the view is still being built. Both controls are already set by
    // the initialisers, so a row reported that early finds them.
    mList = std::make_shared<BonjourList>(this);
    Attach();
}

BonjourListView::BonjourListView(platform::ControlRef addressField,
                                 platform::ControlRef printerList, BonjourList::WithoutBrowsing)
    : mAddressField(std::move(addressField)), mPrinterList(std::move(printerList)) {
    mList = std::make_shared<BonjourList>(this, BonjourList::WithoutBrowsing{});
    Attach();
}

BonjourListView::~BonjourListView() {
    // The handle goes first, so a callback that still arrives finds no list; then the property
    // goes, and only then the list itself.
    listHandles().remove(mHandle);
    if (mPrinterList)
        mPrinterList->removeProperty(kPropertyCreator, kPropertyTag);
    mList.reset(); // stops browsing before the controls are let go
}

void BonjourListView::Attach() {
    // The handle is taken even when there is no list control, so the destructor can remove it in
    // either case.
    mHandle = listHandles().handleFor(mList);
    if (!mPrinterList || mPrinterList->listView() == nullptr)
        return;
    const auto bytes = handleBytes(mHandle);
    // The property is set before the callbacks, because each of them finds its list through it.
    mPrinterList->setProperty(kPropertyCreator, kPropertyTag, bytes);
    mPrinterList->listView()->setCallbacks({
        .itemData = &DataBrowserItemDataGet,
        .compare = &DataBrowserItemCompare,
        .notification = &DataBrowserItemChanged,
    });
}

std::shared_ptr<BonjourList> BonjourListView::FromListControl(const platform::Control& list,
                                                              int* status) {
    std::vector<std::uint8_t> bytes;
    const int found = list.getProperty(kPropertyCreator, kPropertyTag, bytes);
    if (status != nullptr)
        *status = found;
    // The size is checked before the copy below, which reads exactly four bytes. A property of
    // another size gives null while status still says that it was found.
    if (found != platform::kToolkitOk || bytes.size() != sizeof(int32_t))
        return nullptr;
    int32_t handle = 0;
    std::memcpy(&handle, bytes.data(), sizeof handle);
    // The caller gets a shared reference, so the list stays alive until the callback that asked
    // for it has ended.
    return listHandles().find(handle);
}

int BonjourListView::DataBrowserItemDataGet(platform::Control& list, platform::ItemId item,
                                            platform::PropertyId property, platform::ItemData& data,
                                            bool) {
    int status = platform::kToolkitOk;
    const std::shared_ptr<BonjourList> printers = FromListControl(list, &status);
    // The status tells the two cases apart: the lookup's error when the control has no property, 0
    // when only the list is gone.
    if (!printers)
        return status;
    if (property == BonjourList::kNameProperty || property == BonjourList::kAddressProperty) {
        // A row that was taken out meanwhile has no text; the data is then left untouched and the
        // answer is still 0.
        if (platform::StringRef text = printers->ItemText(item, property))
            data.setText(text);
    }
    return platform::kToolkitOk;
}

bool BonjourListView::DataBrowserItemCompare(platform::Control& list, platform::ItemId a,
                                             platform::ItemId b, platform::PropertyId property) {
    const std::shared_ptr<BonjourList> printers = FromListControl(list);
    return printers && printers->ItemSortsBefore(a, b, property);
}

void BonjourListView::DataBrowserItemChanged(platform::Control& list, platform::ItemId item,
                                             platform::ListNotification message) {
    if (message != platform::ListNotification::ItemSelected)
        return;
    // The toolkit's message is translated into BonjourList's own number, which keeps that class
    // free of toolkit types.
    if (const std::shared_ptr<BonjourList> printers = FromListControl(list))
        printers->ItemNotification(item, BonjourList::kItemSelected);
}

// An empty list of ids means every item to the list view: never pass one on.
void BonjourListView::RowsAdded(const std::vector<BonjourList::RowId>& ids) {
    // Without a list control the rows still exist in the BonjourList and can be read through
    // List().
    if (!ids.empty() && mPrinterList && mPrinterList->listView() != nullptr)
        mPrinterList->listView()->addItems(0, ids);
}

void BonjourListView::RowsRemoved(const std::vector<BonjourList::RowId>& ids) {
    if (!ids.empty() && mPrinterList && mPrinterList->listView() != nullptr)
        mPrinterList->listView()->removeItems(0, ids);
}

void BonjourListView::SetAddressText(const platform::StringRef& address) {
    // A null address leaves the field's present text standing.
    if (mAddressField && address)
        mAddressField->setText(*address);
}
