// The printer's saved shortcut list: blob 0 of its record in the user's printer
// address list, written and read by the job data.

#include "AddressListRecords.h"
#include "JobDataTestSupport.h"
#include "ShortcutKeywords.h"

#include "ui/PPDTree.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

platform::StringRef Text(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

class ShortcutListTest : public SessionJobDataTest {
protected:
    void SetUp() override {
        SessionJobDataTest::SetUp();
        mModel = std::make_unique<KZOPPD>(SamplePPDPath(), kParseEverything);
    }

    fs::path ListPath() const { return fs::path(mHome + KZOCalvexPrinterPList::kFilePath); }

    static PPDTree TreeOf(const std::vector<std::string>& keywords) {
        PPDTree tree;
        for (const std::string& keyword : keywords)
            tree.AppendShortcut(keyword);
        return tree;
    }

    std::unique_ptr<KZOPPD> mModel;
};

TEST_F(ShortcutListTest, SavedListIsReadBackInOrderByTheNextDialog) {
    AddressListRecords::StoreAddressRecord("Sample", "printer-1.local", true);
    {
        PDEData data(mSession.get(), mModel.get(), nullptr);
        ASSERT_TRUE(data.SetPPDShortcuts(TreeOf({"*KZSort", "*KZOrientation", "*KZDuplex"})));
    }
    EXPECT_EQ(AddressListRecords::SavedShortcuts("Sample"),
              (std::vector<std::string>{"*KZSort", "*KZOrientation", "*KZDuplex"}));
    KZOCalvexPrinterPList list;
    bool found = false;
    list.Exists(Text("Sample"), found);
    EXPECT_TRUE(found);
    EXPECT_EQ(list.Find(Text("Sample"))->utf8(), "printer-1.local") << "the record's address stays";
    EXPECT_TRUE(list.getIPEnabled(Text("Sample")));

    PDEData next(mSession.get(), mModel.get(), nullptr);
    PPDTree tree = TreeOf({"*MediaType"});
    ASSERT_TRUE(next.GetPPDShortcuts(tree));
    EXPECT_EQ(ShortcutKeywords(tree),
              (std::vector<std::string>{"*KZSort", "*KZOrientation", "*KZDuplex"}));
}

// AddDataBlob keeps nothing for a printer the list has no record of; the file
// is written all the same, and the next dialog finds no list.
TEST_F(ShortcutListTest, PrinterWithoutARecordGetsNoSavedList) {
    PDEData data(mSession.get(), mModel.get(), nullptr);
    EXPECT_TRUE(data.SetPPDShortcuts(TreeOf({"*KZSort"})));
    EXPECT_TRUE(fs::exists(ListPath()));
    EXPECT_EQ(AddressListRecords::SavedShortcuts("Sample"), std::nullopt);
    PPDTree tree = TreeOf({"*MediaType"});
    EXPECT_TRUE(data.GetPPDShortcuts(tree));
    EXPECT_EQ(ShortcutKeywords(tree), (std::vector<std::string>{"*MediaType"})) << "unchanged";
}

// The answer is the file write's: a list that never reached the file is not
// reported as saved.
TEST_F(ShortcutListTest, ListThatCannotBeWrittenIsNotReportedAsSaved) {
    AddressListRecords::StoreAddressRecord("Sample", "printer-1.local", true);
    PDEData data(mSession.get(), mModel.get(), nullptr);
    // The file's place is taken by a folder now: no new file can be renamed there.
    fs::remove(ListPath());
    fs::create_directory(ListPath());
    EXPECT_FALSE(data.SetPPDShortcuts(TreeOf({"*KZSort"})));
}

TEST_F(ShortcutListTest, WithoutAPrinterNameNothingIsReadOrWritten) {
    mSession->setCurrentPrinter(nullptr);
    PDEData data(mSession.get(), mModel.get(), nullptr);
    PPDTree tree = TreeOf({"*KZSort"});
    EXPECT_FALSE(data.GetPPDShortcuts(tree));
    EXPECT_FALSE(data.SetPPDShortcuts(tree));
    EXPECT_EQ(tree.ShortcutCount(), 1);
    EXPECT_FALSE(fs::exists(ListPath()));
}

} // namespace
