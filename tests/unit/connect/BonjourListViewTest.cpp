// The printer list of the address dialog's window: the rows of a BonjourList in
// the list control, found through the control's property, sorted by its column
// headers, and a selected row in the address field.

#include "connect/BonjourListView.h"

#include "AddressStripHost.h"

#include "platform/toolkit/InterfaceFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kzotest::Utf8;
using platform::Ipv4Address;

const platform::ControlId kAddressField = platform::makeControlId("paed", 0);
const platform::ControlId kPrinterList = platform::makeControlId("ppls", 0);

class BonjourListViewTest : public kzotest::OfflineAddressStripHost {
protected:
    void SetUp() override {
        OfflineAddressStripHost::SetUp();
        platform::InterfaceFileRef file;
        ASSERT_EQ(platform::InterfaceFile::open(*PDEBundle::GetBundle(),
                                                UI_PrinterListDialog::kInterfaceFile, file),
                  platform::kToolkitOk);
        ASSERT_EQ(file->makeWindow(UI_PrinterListDialog::kWindowName, mDialog),
                  platform::kToolkitOk);
        mField = mDialog->findControl(kAddressField);
        mList = mDialog->findControl(kPrinterList);
        ASSERT_TRUE(mField && mList && mList->listView());
        mDialog->show();
    }

    // What the list control shows in a cell, asked as it asks when it draws.
    std::string Cell(platform::ItemId item, uint32_t property) {
        platform::ItemData data;
        EXPECT_EQ(mList->listView()->callbacks().itemData(*mList, item, property, data, false),
                  platform::kToolkitOk);
        return Utf8(data.text());
    }

    // The list's rows, top to bottom, as "name address".
    std::vector<std::string> Shown() {
        std::vector<std::string> rows;
        for (platform::ItemId id : mList->listView()->displayOrder())
            rows.push_back(Cell(id, BonjourList::kNameProperty) + " " +
                           Cell(id, BonjourList::kAddressProperty));
        return rows;
    }

    static platform::StringRef Text(const char* utf8) { return platform::String::fromUtf8(utf8); }

    platform::WindowRef mDialog;
    platform::ControlRef mField;
    platform::ControlRef mList;
};

TEST_F(BonjourListViewTest, RowsShowTheirOwnEntriesAfterAnEarlierServiceGoes) {
    BonjourListView view(mField, mList, BonjourList::WithoutBrowsing{});
    BonjourList& printers = view.List();
    printers.AddServiceRows(Text("Alpha"), {Ipv4Address{{10, 0, 0, 1}}});
    printers.AddServiceRows(Text("Beta"), {Ipv4Address{{10, 0, 0, 2}}, Ipv4Address{{10, 0, 1, 2}}});
    printers.AddServiceRows(Text("Gamma"), {Ipv4Address{{10, 0, 0, 3}}});
    EXPECT_EQ(mList->listView()->itemCount(), 4u);

    printers.RemoveServiceRows(Text("Alpha"));
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Beta 10.0.0.2", "Beta 10.0.1.2", "Gamma 10.0.0.3"}));
    // A later row gets an id of its own, never one still shown.
    printers.AddServiceRows(Text("Delta"), {Ipv4Address{{10, 0, 0, 4}}});
    EXPECT_EQ(mList->listView()->itemCount(), 4u);
    EXPECT_EQ(Shown().back(), "Delta 10.0.0.4");
    printers.RemoveServiceRows(Text("Beta"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gamma 10.0.0.3", "Delta 10.0.0.4"}));
    // A row has no children and other columns nothing.
    EXPECT_EQ(Cell(4, platform::kItemIsContainerProperty), "<null>");
}

TEST_F(BonjourListViewTest, TheUserSortsByAColumnAndSelectsARow) {
    BonjourListView view(mField, mList, BonjourList::WithoutBrowsing{});
    view.List().AddServiceRows(Text("beta"), {Ipv4Address{{10, 0, 0, 10}}});
    view.List().AddServiceRows(Text("Alpha"), {Ipv4Address{{10, 0, 0, 9}}});
    view.List().AddServiceRows(Text("Gamma"), {Ipv4Address{{9, 255, 0, 1}}});

    // Addresses sort as numbers, names ignoring case.
    EXPECT_EQ(
        platform::clickListColumnHeader(*mDialog, kPrinterList, BonjourList::kAddressProperty),
        platform::kToolkitOk);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Gamma 9.255.0.1", "Alpha 10.0.0.9", "beta 10.0.0.10"}));
    EXPECT_EQ(platform::clickListColumnHeader(*mDialog, kPrinterList, BonjourList::kNameProperty),
              platform::kToolkitOk);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Alpha 10.0.0.9", "beta 10.0.0.10", "Gamma 9.255.0.1"}));

    // A selected row replaces what the field held and chooses its name.
    mField->setText(*Text("typed.local"));
    const std::vector<platform::ItemId> order = mList->listView()->displayOrder();
    EXPECT_EQ(platform::selectListRow(*mDialog, kPrinterList, order[1]), platform::kToolkitOk);
    EXPECT_EQ(Utf8(mField->text()), "10.0.0.10");
    EXPECT_EQ(Utf8(view.List().GetPrinterName()), "beta");
    EXPECT_EQ(platform::selectListRow(*mDialog, kPrinterList, order[2]), platform::kToolkitOk);
    EXPECT_EQ(Utf8(mField->text()), "9.255.0.1");
    EXPECT_EQ(Utf8(view.List().GetPrinterName()), "Gamma");
}

TEST_F(BonjourListViewTest, TheListIsFoundThroughAHandleThatOutlivesNothing) {
    std::shared_ptr<BonjourList> found;
    {
        BonjourListView view(mField, mList, BonjourList::WithoutBrowsing{});
        view.List().AddServiceRows(Text("Office"), {Ipv4Address{{10, 0, 0, 5}}});
        std::size_t size = 0;
        ASSERT_EQ(mList->propertySize(BonjourListView::kPropertyCreator,
                                      BonjourListView::kPropertyTag, size),
                  platform::kToolkitOk);
        EXPECT_EQ(size, 4u) << "a 4-byte property";
        found = BonjourListView::FromListControl(*mList);
        EXPECT_EQ(found.get(), &view.List());
        found.reset();
    }
    // The list is gone; its rows stay in the control, and the callbacks that
    // still come for them find nothing and do nothing.
    int status = platform::kToolkitOk;
    EXPECT_EQ(BonjourListView::FromListControl(*mList, &status), nullptr);
    EXPECT_EQ(status, platform::kControlPropertyNotFound);
    platform::ItemData data;
    EXPECT_EQ(
        mList->listView()->callbacks().itemData(*mList, 1, BonjourList::kNameProperty, data, false),
        platform::kControlPropertyNotFound);
    EXPECT_FALSE(data.text());
    EXPECT_FALSE(mList->listView()->callbacks().compare(*mList, 1, 1, BonjourList::kNameProperty));
    mList->listView()->callbacks().notification(*mList, 1,
                                                platform::ListNotification::ItemSelected);

    // A property that names no living list finds nothing either.
    const std::uint8_t stale[4] = {0x78, 0x56, 0x34, 0x12};
    mList->setProperty(BonjourListView::kPropertyCreator, BonjourListView::kPropertyTag, stale);
    EXPECT_EQ(BonjourListView::FromListControl(*mList, &status), nullptr);
    EXPECT_EQ(status, platform::kToolkitOk);
    EXPECT_EQ(Cell(1, BonjourList::kNameProperty), "<null>");
}

} // namespace
