// The address strip and its dialog against a real Avahi daemon, inside the
// network namespace of tests/support/avahi-netns: printers published with
// avahi-publish appear in the dialog's list, a withdrawn one goes, the chosen
// one's address goes back to the strip and, through the panel's answer to
// 'IPcm', into the user's address list.

#include "connect/UI_IPAddressPanel.h"

#include "support/AddressStripHost.h"
#include "support/AvahiNetns.h"
#include "support/MainLoop.h"
#include "support/PanelHost.h"

#include "platform/toolkit/ListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using kzotest::StandInPanel;
using kzotest::Utf8;

const platform::ControlId kOK = platform::makeControlId("ok", 0);
const platform::ControlId kCancel = platform::makeControlId("canc", 0);
const platform::ControlId kAddressField = platform::makeControlId("paed", 0);
const platform::ControlId kPrinterList = platform::makeControlId("ppls", 0);

// Browsing and resolving take a second or two, a withdrawal less; on a loaded
// machine more, but never this long (the test stays well inside its minute).
constexpr auto kRowsWait = 15s;
constexpr auto kWithdrawalWait = 10s;

class AddressDialogNetns : public kzotest::AddressStripHost {
protected:
    // The rows the list control shows, as "name address", sorted.
    static std::vector<std::string> Rows(platform::Control& list) {
        std::vector<std::string> rows;
        for (platform::ItemId id : list.listView()->items()) {
            std::string row;
            for (uint32_t property : {BonjourList::kNameProperty, BonjourList::kAddressProperty}) {
                platform::ItemData data;
                list.listView()->callbacks().itemData(list, id, property, data, false);
                row += (row.empty() ? "" : " ") + Utf8(data.text());
            }
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(AddressDialogNetns, AChosenPrinterIsTheStripsAddressAndIsSaved) {
    KZO_REQUIRE_AVAHI_NETNS();
    const std::string address = kzotest::AvahiNetnsAddress();
    kzotest::PublishedPrinter office("Office Printer", 631, {"note=first floor"});
    kzotest::PublishedPrinter lab("Lab Printer", 9100);
    ASSERT_TRUE(office.Published()) << office.Output();
    ASSERT_TRUE(lab.Published()) << lab.Output();

    UsePrinter("usb://KZO/CS900"); // no address of its own
    PDEData data(mSession.get(), nullptr, nullptr);
    auto strip = MakeStrip();
    ASSERT_TRUE(strip->IsConstructed());
    StandInPanel panel(*mWindow, *strip, &data);

    std::vector<std::string> bothRows;
    std::vector<std::string> rowsLeft;
    std::string field;
    platform::whenWindowShown(UI_PrinterListDialog::kWindowName, [&](platform::Window& dialog) {
        platform::ControlRef list = dialog.findControl(kPrinterList);
        platform::ListView& rows = *list->listView();
        // Whatever goes wrong, the dialog is answered, so the test never waits.
        if (!kzotest::RunMainLoopUntil([&] { return rows.itemCount() >= 2; }, kRowsWait)) {
            ADD_FAILURE() << "the published printers were not listed";
            platform::clickControl(dialog, kCancel);
            return;
        }
        kzotest::RunMainLoopFor(300ms); // nothing more is on its way
        bothRows = Rows(*list);
        Snapshot(dialog, "address-dialog");

        lab.Withdraw();
        kzotest::RunMainLoopUntil([&] { return rows.itemCount() < 2; }, kWithdrawalWait);
        rowsLeft = Rows(*list);
        if (rows.itemCount() == 1) {
            EXPECT_EQ(platform::selectListRow(dialog, kPrinterList, rows.items()[0]),
                      platform::kToolkitOk);
        }
        field = Utf8(dialog.findControl(kAddressField)->text());
        EXPECT_EQ(platform::clickControl(dialog, kOK), platform::kToolkitOk);
    });
    // Two-way on without an address: the strip asks for one.
    EXPECT_EQ(platform::clickControl(*mWindow, UI_IPAddressPanel::kTwoWayCheckBoxId),
              platform::kToolkitOk);

    EXPECT_EQ(bothRows,
              (std::vector<std::string>{"Lab Printer " + address, "Office Printer " + address}));
    EXPECT_EQ(rowsLeft, std::vector<std::string>{"Office Printer " + address});
    EXPECT_EQ(field, address) << "the chosen row fills the address field";

    EXPECT_EQ(strip->GetIPAddress(), address);
    EXPECT_EQ(Utf8(strip->GetAddressField()->text()), address);
    EXPECT_EQ(Utf8(strip->GetDeviceName()), "Office Printer");
    EXPECT_EQ(Utf8(strip->GetDeviceNameField()->text()), "Office Printer");
    EXPECT_TRUE(strip->GetBidiMode());
    EXPECT_EQ(strip->GetTwoWayControl()->value(), 1);
    EXPECT_EQ(panel.Commands(), std::vector<std::string>{"IPcm"});

    const Stored stored = ReadBack();
    EXPECT_TRUE(stored.found);
    EXPECT_EQ(stored.address, address);
    EXPECT_TRUE(stored.enabled);
}

// The same through the real panel: the strip it builds below its rows asks for
// an address when two-way is turned on, the chosen printer's address comes back
// to it, and the panel's answer to 'IPcm' saves it in the user's address list.
TEST_F(AddressDialogNetns, ThePanelSavesTheAddressChosenInItsStrip) {
    KZO_REQUIRE_AVAHI_NETNS();
    const std::string address = kzotest::AvahiNetnsAddress();
    kzotest::PublishedPrinter office("Office Printer", 631);
    ASSERT_TRUE(office.Published()) << office.Output();

    PanelHost host;
    UI_Panel& panel = host.Build();
    host.Show();
    ASSERT_NE(panel.AddressPanel(), nullptr);
    platform::whenWindowShown(UI_PrinterListDialog::kWindowName, [&](platform::Window& dialog) {
        platform::ListView& rows = *dialog.findControl(kPrinterList)->listView();
        if (!kzotest::RunMainLoopUntil([&] { return rows.itemCount() >= 1; }, kRowsWait)) {
            ADD_FAILURE() << "the published printer was not listed";
            platform::clickControl(dialog, kCancel);
            return;
        }
        EXPECT_EQ(platform::selectListRow(dialog, kPrinterList, rows.items()[0]),
                  platform::kToolkitOk);
        EXPECT_EQ(platform::clickControl(dialog, kOK), platform::kToolkitOk);
    });
    EXPECT_EQ(platform::clickControl(host.Window(), UI_IPAddressPanel::kTwoWayCheckBoxId),
              platform::kToolkitOk);
    platform::runUntilIdle();

    EXPECT_EQ(panel.AddressPanel()->GetIPAddress(), address);
    EXPECT_EQ(Utf8(panel.AddressPanel()->GetDeviceName()), "Office Printer");
    const Stored stored = ReadBack(); // the panel's HOME
    EXPECT_TRUE(stored.found);
    EXPECT_EQ(stored.address, address);
    EXPECT_TRUE(stored.enabled);
}

} // namespace
