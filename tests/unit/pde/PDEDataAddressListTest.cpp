/*
 * Exercises the stored printer addresses and their two-way switches as seen through PDEData. Tests
 * write the preferences file under a temporary home, either through PDEData or through a separate
 * list that plays another dialog, then read it back with a fresh list so that only what reached
 * the disk counts. PDEData works on a snapshot of the file, so the order of storing, constructing
 * and resetting decides what a lookup sees. The session's current printer is Sample, which a null
 * printer name stands for.
 */
#include "JobDataTestSupport.h"

#include "core/CString.h"

#include "platform/foundation/TextEncoding.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

platform::StringRef Text(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

class AddressListTest : public JobDataTest {
protected:
    void TearDown() override {
        // The encoding is process-wide, so a test that changes it would otherwise affect the tests
        // that run after it.
        platform::setApplicationEncoding(mOldEncoding);
        JobDataTest::TearDown();
    }

    fs::path ListPath() const {
        return fs::path(mHome) / "Library/Preferences/KZO.CalvexPrinterV2.plist";
    }

    // What the file holds for printer, read by a list of its own.
    struct Stored {
        bool found;
        std::string address;
        bool enabled;
    };
    // Builds a new list on each call, so the answer comes from the file and not from entries that
    // a PDEData under test still holds in memory.
    static Stored ReadBack(const char* printer) {
        KZOCalvexPrinterPList list;
        bool found = false;
        list.Exists(Text(printer), found);
        return {found, list.Find(Text(printer))->utf8(), list.getIPEnabled(Text(printer))};
    }

    // Another dialog's list stores an entry and writes the file.
    static void StoreElsewhere(const char* printer, const char* address, bool enabled) {
        KZOCalvexPrinterPList list;
        // A failed ASSERT here returns from this helper only; the calling test runs on and then
        // fails at its own checks.
        ASSERT_TRUE(list.Add(Text(printer), Text(address), enabled));
        ASSERT_TRUE(list.Save());
    }

    // Captured when the fixture object is constructed, before the test body can change the
    // encoding.
    platform::TextEncoding mOldEncoding = platform::applicationEncoding();
};

TEST_F(AddressListTest, ResetSeesWhatAnotherDialogSaved) {
    PDEData data(mSession.get(), nullptr, nullptr);
    ASSERT_TRUE(data.GetPrinterAddress());
    EXPECT_TRUE(data.GetPrinterAddress()->empty());

    // Stored after data was constructed, so data's snapshot does not have this entry until the
    // reset below.
    StoreElsewhere("Sample", "printer-1.local", true);
    ASSERT_TRUE(data.GetCalvexPrinterAddress(Text("Sample")));
    EXPECT_TRUE(data.GetCalvexPrinterAddress(Text("Sample"))->empty()) << "a snapshot until reset";
    EXPECT_FALSE(data.GetIPAddressEnabled());

    EXPECT_TRUE(data.ResetCalvexPrinterList());
    EXPECT_EQ(data.GetCalvexPrinterAddress(Text("Sample"))->utf8(), "printer-1.local");
    EXPECT_TRUE(data.GetIPAddressEnabled());
}

TEST_F(AddressListTest, LookupKeepsTheAddressAndTellsTheSwitch) {
    StoreElsewhere("Sample", "192.0.2.7", true);
    StoreElsewhere("Other", "10.0.0.5", false);
    PDEData data(mSession.get(), nullptr, nullptr);
    // Construction alone already looks up the current printer, so Sample's address is there before
    // any explicit lookup.
    EXPECT_EQ(data.GetPrinterAddress()->utf8(), "192.0.2.7");

    struct Case {
        const char* printer;
        const char* address;
        bool enabled;
    };
    const Case cases[] = {
        {"Sample", "192.0.2.7", true},
        {"OTHER", "10.0.0.5", false}, // names match ignoring case
        {"Missing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        // Starts as the opposite of the expected value, so the check below passes only if the
        // lookup really writes the flag, also for a printer that is not in the list.
        bool enabled = !c.enabled;
        const platform::StringRef address = data.GetCalvexPrinterAddress(Text(c.printer), &enabled);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->utf8(), c.address);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(data.GetPrinterAddress()->utf8(), c.address);
    }
}

TEST_F(AddressListTest, SetWritesTheCurrentOrTheNamedPrinter) {
    PDEData data(mSession.get(), nullptr, nullptr);
    // The null name stores under Sample, and the set writes the file itself without a separate
    // save call.
    EXPECT_TRUE(data.SetCalvexPrinterAddress(nullptr, CString("10.0.0.5"), true));
    EXPECT_TRUE(data.SetCalvexPrinterAddress(Text("Other"), CString("printer-2.local"), false));
    ASSERT_TRUE(fs::exists(ListPath()));

    const Stored sample = ReadBack("Sample");
    EXPECT_TRUE(sample.found);
    EXPECT_EQ(sample.address, "10.0.0.5");
    EXPECT_TRUE(sample.enabled);
    const Stored other = ReadBack("Other");
    EXPECT_TRUE(other.found);
    EXPECT_EQ(other.address, "printer-2.local");
    EXPECT_FALSE(other.enabled);

    // Changing the address again keeps one record.
    EXPECT_TRUE(data.SetCalvexPrinterAddress(nullptr, CString(nullptr), false));
    // A null CString is accepted and stored as an empty address; it does not make the set fail.
    const Stored changed = ReadBack("Sample");
    EXPECT_EQ(changed.address, "");
    EXPECT_FALSE(changed.enabled);
    KZOCalvexPrinterPList list;
    // The array counts 10 entries although only two printers were stored, so this number is not
    // the number of printers. It guards against the second set for Sample appending instead of
    // replacing.
    EXPECT_EQ(list.WorkingArray()->count(), 10u);
}

TEST_F(AddressListTest, AddressIsReadInTheApplicationsEncoding) {
    PDEData data(mSession.get(), nullptr, nullptr);
    platform::setApplicationEncoding(platform::TextEncoding::Iso8859_1);
    // Byte E9 is e-acute in ISO 8859-1 and becomes the two bytes C3 A9 in the UTF-8 read back
    // below.
    EXPECT_TRUE(data.SetCalvexPrinterAddress(nullptr, CString("caf\xE9.local"), true));
    EXPECT_EQ(ReadBack("Sample").address, "caf\xC3\xA9.local");

    // Bytes the encoding cannot read store nothing.
    platform::setApplicationEncoding(platform::TextEncoding::Utf8);
    // In UTF-8, E9 opens a three-byte sequence and the dot after it cannot continue one, so the
    // conversion fails. The call passes false for the switch; finding it still true afterwards
    // shows that neither half of the record changed.
    EXPECT_FALSE(data.SetCalvexPrinterAddress(nullptr, CString("caf\xE9.local"), false));
    EXPECT_EQ(ReadBack("Sample").address, "caf\xC3\xA9.local");
    EXPECT_TRUE(ReadBack("Sample").enabled);
}

TEST_F(AddressListTest, TwoWaySwitchNeedsTheCurrentPrintersRecord) {
    PDEData data(mSession.get(), nullptr, nullptr);
    // Sample has no record yet. The switch does not create one, and the refused call leaves no
    // file behind.
    EXPECT_FALSE(data.SetIPAddressEnabled(true));
    EXPECT_FALSE(fs::exists(ListPath()));

    ASSERT_TRUE(data.SetCalvexPrinterAddress(nullptr, CString("10.0.0.5"), false));
    // Setting the switch writes the file at once, as the fresh read below shows, and leaves the
    // address alone.
    EXPECT_TRUE(data.SetIPAddressEnabled(true));
    EXPECT_TRUE(data.GetIPAddressEnabled());
    EXPECT_TRUE(ReadBack("Sample").enabled);
    EXPECT_TRUE(data.SetIPAddressEnabled(false));
    EXPECT_FALSE(ReadBack("Sample").enabled);
    EXPECT_EQ(ReadBack("Sample").address, "10.0.0.5");
}

TEST_F(AddressListTest, WithoutAPrinterNothingIsStored) {
    platform::PrintSession noPrinter;
    PDEData data(&noPrinter, nullptr, nullptr);
    EXPECT_FALSE(data.mValid);
    // Without a list the result is null, unlike the empty string that a valid list gives for an
    // unknown printer.
    EXPECT_EQ(data.GetCalvexPrinterAddress(Text("Sample")), nullptr);
    EXPECT_FALSE(data.SetCalvexPrinterAddress(nullptr, CString("10.0.0.5"), true));
    EXPECT_FALSE(data.SetIPAddressEnabled(true));
    EXPECT_FALSE(data.GetIPAddressEnabled());
    EXPECT_FALSE(data.SaveCalvexPrinterList());

    // With a list, a null name still means the current printer, and there is none.
    EXPECT_TRUE(data.ResetCalvexPrinterList());
    EXPECT_FALSE(data.SetCalvexPrinterAddress(nullptr, CString("10.0.0.5"), true));
    EXPECT_TRUE(data.SetCalvexPrinterAddress(Text("Named"), CString("10.0.0.5"), true));
    EXPECT_TRUE(ReadBack("Named").found);
}

TEST_F(AddressListTest, AFileThatCannotBeWrittenIsReported) {
    PDEData data(mSession.get(), nullptr, nullptr);
    // The list's folder cannot be made: a file stands where it would go.
    std::ofstream(fs::path(mHome) / "Library") << "not a folder";
    EXPECT_FALSE(data.SetCalvexPrinterAddress(nullptr, CString("10.0.0.5"), true));
    EXPECT_FALSE(data.SaveCalvexPrinterList());
    fs::remove(fs::path(mHome) / "Library");
    // The failed set kept its entry in memory, so once the obstacle is gone a plain save is enough
    // to write 10.0.0.5.
    EXPECT_TRUE(data.SaveCalvexPrinterList());
    EXPECT_EQ(ReadBack("Sample").address, "10.0.0.5");
}

} // namespace
