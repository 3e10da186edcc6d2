/*
 * Drives a BonjourList without network browsing: rows are added and removed by hand, and a
 * recording view notes what the list reports back. The tests follow row ids, which stay with their
 * entries when earlier rows go, through lookup, sorting and selection. A selected row, or an
 * address given as text, sets the printer name that GetPrinterName returns, and that name is kept
 * apart from the rows. Ids start at 1 and are handed out in the order of adding, so the tests name
 * rows by plain numbers.
 */
#include "connect/BonjourList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Ipv4Address;

namespace {

// Keeps one entry per call, so a test can check how the reports were grouped as well as which ids
// they held.
struct RecordingView : BonjourList::View {
    std::vector<std::vector<BonjourList::RowId>> added;
    std::vector<std::vector<BonjourList::RowId>> removed;
    std::vector<std::string> addressTexts;

    void RowsAdded(const std::vector<BonjourList::RowId>& ids) override { added.push_back(ids); }
    void RowsRemoved(const std::vector<BonjourList::RowId>& ids) override {
        removed.push_back(ids);
    }
    // The text is dereferenced unchecked, so the list has to pass a non-null address here.
    void SetAddressText(const platform::StringRef& address) override {
        addressTexts.push_back(address->utf8());
    }
};

platform::StringRef Text(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

// Turns a null text into "(null)", so a missing row shows up as a failed comparison instead of a
// null dereference.
std::string TextOf(const platform::StringRef& text) {
    return text ? text->utf8() : "(null)";
}

class BonjourListTest : public ::testing::Test {
protected:
    // Declared before mList, which is given its address: members are built in this order and
    // destroyed in reverse, so the view outlives the list.
    RecordingView mView;
    BonjourList mList{&mView, BonjourList::WithoutBrowsing{}};

    std::string Name(BonjourList::RowId id) {
        return TextOf(mList.ItemText(id, BonjourList::kNameProperty));
    }
    std::string Address(BonjourList::RowId id) {
        return TextOf(mList.ItemText(id, BonjourList::kAddressProperty));
    }
};

TEST_F(BonjourListTest, RowsKeepTheirEntriesAfterAnEarlierServiceGoes) {
    using Ids = std::vector<BonjourList::RowId>;
    EXPECT_EQ(mList.AddServiceRows(Text("Alpha"), {Ipv4Address{{10, 0, 0, 1}}}), Ids{1});
    // A service with two IPv4 addresses is two rows of one name.
    EXPECT_EQ(mList.AddServiceRows(Text("Beta"),
                                   {Ipv4Address{{10, 0, 0, 2}}, Ipv4Address{{10, 0, 1, 2}}}),
              (Ids{2, 3}));
    EXPECT_EQ(mList.AddServiceRows(Text("Gamma"), {Ipv4Address{{10, 0, 0, 3}}}), Ids{4});

    EXPECT_EQ(mList.RemoveServiceRows(Text("Alpha")), Ids{1});
    // The id of a removed row finds nothing; the later rows do not move down to fill it, so id 2
    // is still Beta.
    EXPECT_EQ(mList.FindRow(1), nullptr);
    EXPECT_EQ(Name(1), "(null)");
    EXPECT_EQ(Name(2), "Beta");
    EXPECT_EQ(Address(3), "10.0.1.2");
    EXPECT_EQ(Name(4), "Gamma");
    EXPECT_EQ(Address(4), "10.0.0.3");

    // A new row never takes an id still shown (the count is 3, id 4 is Gamma's).
    EXPECT_EQ(mList.AddServiceRows(Text("Delta"), {Ipv4Address{{10, 0, 0, 4}}}), Ids{5});
    EXPECT_EQ(Name(4), "Gamma");

    // Both rows of a service go together, and only they.
    EXPECT_EQ(mList.RemoveServiceRows(Text("Beta")), (Ids{2, 3}));
    // Beta's rows are already gone, so this name matches no row. The answer is empty and the view
    // hears nothing, which is why mView.removed holds two entries below.
    EXPECT_EQ(mList.RemoveServiceRows(Text("beta")), Ids{});
    ASSERT_EQ(mList.RowCount(), 2u);
    // Rows() is indexed by position, not by id: positions 0 and 1 now hold the rows with ids 4 and
    // 5.
    EXPECT_EQ(TextOf(mList.Rows()[0].name), "Gamma");
    EXPECT_EQ(TextOf(mList.Rows()[1].name), "Delta");

    // Each call that changed something made one report, however many rows it touched: Beta's two
    // addresses arrive together as {2, 3}.
    EXPECT_EQ(mView.added, (std::vector<Ids>{{1}, {2, 3}, {4}, {5}}));
    EXPECT_EQ(mView.removed, (std::vector<Ids>{{1}, {2, 3}}));
}

// A service needs both a name and at least one IPv4 address to become a row. Calls that change
// nothing must not reach the view, not even with an empty list of ids.
TEST_F(BonjourListTest, NothingToAddIsNoRowAndNoReport) {
    EXPECT_TRUE(mList.AddServiceRows(Text("IPv6 only"), {}).empty());
    EXPECT_TRUE(mList.AddServiceRows(nullptr, {Ipv4Address{{10, 0, 0, 1}}}).empty());
    EXPECT_TRUE(mList.RemoveServiceRows(Text("Nobody")).empty());
    EXPECT_EQ(mList.RowCount(), 0u);
    EXPECT_TRUE(mView.added.empty());
    EXPECT_TRUE(mView.removed.empty());
}

TEST_F(BonjourListTest, SelectingARowFillsTheAddressFieldAndChoosesItsName) {
    mList.AddServiceRows(Text("Office"), {Ipv4Address{{192, 168, 1, 20}}});
    mList.AddServiceRows(Text("Lab"), {Ipv4Address{{192, 168, 1, 30}}});
    // Adding rows chooses nothing; the name stays null until a row is selected.
    EXPECT_EQ(mList.GetPrinterName(), nullptr);

    mList.ItemNotification(2, 1);                          // another message
    mList.ItemNotification(9, BonjourList::kItemSelected); // no such row
    EXPECT_EQ(mList.GetPrinterName(), nullptr);
    EXPECT_TRUE(mView.addressTexts.empty());

    mList.ItemNotification(2, BonjourList::kItemSelected);
    EXPECT_EQ(TextOf(mList.GetPrinterName()), "Lab");
    EXPECT_EQ(mView.addressTexts, std::vector<std::string>{"192.168.1.30"});
}

// The chosen name is remembered itself, not looked up again through the selected row, so removing
// Office and adding Lab leaves the answer as it was.
TEST_F(BonjourListTest, ChosenNameOutlivesItsRow) {
    mList.AddServiceRows(Text("Office"), {Ipv4Address{{192, 168, 1, 20}}});
    mList.ItemNotification(1, BonjourList::kItemSelected);
    mList.RemoveServiceRows(Text("Office"));
    mList.AddServiceRows(Text("Lab"), {Ipv4Address{{192, 168, 1, 30}}});
    EXPECT_EQ(TextOf(mList.GetPrinterName()), "Office");
}

TEST_F(BonjourListTest, SortsNamesIgnoringCaseAndAddressesAsNumbers) {
    mList.AddServiceRows(Text("beta"), {Ipv4Address{{10, 0, 0, 10}}});  // 1
    mList.AddServiceRows(Text("Alpha"), {Ipv4Address{{10, 0, 0, 9}}});  // 2
    mList.AddServiceRows(Text("ALPHA"), {Ipv4Address{{9, 255, 0, 1}}}); // 3
    struct Case {
        BonjourList::RowId a;
        BonjourList::RowId b;
        uint32_t property;
        bool before;
    };
    const uint32_t name = BonjourList::kNameProperty;
    const uint32_t address = BonjourList::kAddressProperty;
    // The comparison is strict: Alpha and ALPHA give false both ways round, as a sort needs for
    // equal items. An unknown property or a missing row also gives false.
    const Case cases[] = {
        {2, 1, address, true},                         // 10.0.0.9 before 10.0.0.10
        {1, 2, address, false}, {3, 2, address, true}, // 9.255.0.1 before 10.0.0.9
        {2, 1, name, true},                            // Alpha before beta
        {1, 2, name, false},    {2, 3, name, false},   // equal ignoring case
        {3, 2, name, false},    {2, 1, 0, false},      // another property
        {2, 7, address, false},                        // a row that is not there
        {7, 2, name, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " before " << c.b);
        EXPECT_EQ(mList.ItemSortsBefore(c.a, c.b, c.property), c.before);
    }
    // Row 1 exists, but property 0 is neither name nor address, so there is no text.
    EXPECT_EQ(mList.ItemText(1, 0), nullptr);
}

TEST_F(BonjourListTest, ATypedAddressChoosesTheFirstRowThatHasIt) {
    mList.AddServiceRows(Text("Loopback"), {Ipv4Address{{127, 0, 0, 1}}});
    mList.AddServiceRows(Text("Office"), {Ipv4Address{{192, 168, 1, 20}}});
    mList.AddServiceRows(Text("Office twin"), {Ipv4Address{{192, 168, 1, 20}}});

    mList.SetPrinterNameWithHostName("192.168.1.20");
    EXPECT_EQ(TextOf(mList.GetPrinterName()), "Office");

    // A host name is resolved first.
    mList.SetPrinterNameWithHostName("localhost");
    EXPECT_EQ(TextOf(mList.GetPrinterName()), "Loopback");

    // Texts that match no row, or do not resolve, keep the chosen name.
    mList.ItemNotification(3, BonjourList::kItemSelected);
    for (const char* text :
         {"10.9.9.9", "printer.invalid", "", static_cast<const char*>(nullptr)}) {
        mList.SetPrinterNameWithHostName(text);
        EXPECT_EQ(TextOf(mList.GetPrinterName()), "Office twin");
    }
}

} // namespace
