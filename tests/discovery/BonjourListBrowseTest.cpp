// The printer list of the address dialog against a real Avahi daemon, inside
// the network namespace of tests/support/avahi-netns.

#include "connect/BonjourList.h"

#include "support/AvahiNetns.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Keeps each callback's data in order of arrival and drops no duplicates, so the sizes checked
// below also show that nothing was reported twice.
struct RecordingView : BonjourList::View {
    std::vector<BonjourList::RowId> added;
    std::vector<BonjourList::RowId> removed;
    std::vector<std::string> addressTexts;

    void RowsAdded(const std::vector<BonjourList::RowId>& ids) override {
        added.insert(added.end(), ids.begin(), ids.end());
    }
    void RowsRemoved(const std::vector<BonjourList::RowId>& ids) override {
        removed.insert(removed.end(), ids.begin(), ids.end());
    }
    void SetAddressText(const platform::StringRef& address) override {
        addressTexts.push_back(address->utf8());
    }
};

// Gives a null text a printable form, so a missing name or address fails a comparison instead of
// being dereferenced.
std::string TextOf(const platform::StringRef& text) {
    return text ? text->utf8() : "(null)";
}

TEST(BonjourListNetns, PublishedPrintersAreRowsAndAWithdrawnOneGoes) {
    KZO_REQUIRE_AVAHI_NETNS();
    kzotest::PublishedPrinter office("Office Printer", 631, {"note=first floor"});
    kzotest::PublishedPrinter lab("Lab", 9100);
    ASSERT_TRUE(office.Published() && lab.Published());

    // Declared before the list that holds its address, so it is destroyed after it.
    RecordingView view;
    BonjourList printers(&view);
    EXPECT_EQ(printers.GetBrowseStatus(), platform::DiscoveryStatus::Ok);
    // Waits for at least two rows, then lets the loop run on for half a second, so that a surplus
    // row would have time to arrive and break the exact count below.
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return printers.RowCount() >= 2; }, 15s));
    kzotest::RunMainLoopFor(500ms);

    ASSERT_EQ(printers.RowCount(), 2u);
    std::vector<std::string> names;
    for (const BonjourList::Row& row : printers.Rows()) {
        names.push_back(TextOf(row.name));
        // Both printers are published from the same host, so their rows share one address and
        // differ by name.
        EXPECT_EQ(TextOf(row.address), kzotest::AvahiNetnsAddress());
        EXPECT_EQ(TextOf(printers.ItemText(row.id, BonjourList::kAddressProperty)),
                  kzotest::AvahiNetnsAddress());
    }
    // Rows may come in either order, hence the sort before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Lab", "Office Printer"}));
    EXPECT_EQ(view.added.size(), 2u);

    // Choosing a row puts its address into the field and makes its name the choice.
    const BonjourList::Row first = printers.Rows()[0];
    printers.ItemNotification(first.id, BonjourList::kItemSelected);
    // Comparing the whole vector also proves that the selection set the address text exactly once.
    EXPECT_EQ(view.addressTexts, std::vector<std::string>{kzotest::AvahiNetnsAddress()});
    EXPECT_EQ(TextOf(printers.GetPrinterName()), TextOf(first.name));

    lab.Withdraw();
    ASSERT_TRUE(kzotest::RunMainLoopUntil([&] { return printers.RowCount() == 1; }, 15s));
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(view.removed.size(), 1u);
    // The id reported as removed must no longer lead to a row, though the view still holds it.
    EXPECT_EQ(printers.FindRow(view.removed[0]), nullptr);
    const BonjourList::Row left = printers.Rows()[0];
    EXPECT_EQ(TextOf(left.name), "Office Printer");
    EXPECT_EQ(TextOf(printers.ItemText(left.id, BonjourList::kNameProperty)), "Office Printer");

    // The address typed for the printer that is left chooses it.
    printers.SetPrinterNameWithHostName(kzotest::AvahiNetnsAddress().c_str());
    EXPECT_EQ(TextOf(printers.GetPrinterName()), "Office Printer");
}

} // namespace
