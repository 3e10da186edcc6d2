/*
 * Exercises a bounded list of watermark definitions, first in memory and then against the printer
 * address list kept as a property list under the home folder. The in-memory tests cover adding,
 * selecting by index and turning the selected watermark into PostScript. The WatermarkPreferences
 * fixture points HOME at a temporary folder, stores data through one address list object and reads
 * it through another, so the checks see what reached the file. The selected index is kept apart
 * from the contents, and many checks depend on that.
 */
#include "pde/KZOWatermarkList.h"

#include "pde/KZOWatermarkResource.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Boolean.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/PropertyList.h"

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Eleven zero fields, font size 12 and Courier come before the text, so definition(7) yields a
// watermark whose GetText() is "Mark 7".
std::string definition(int number) {
    return "0,0,0,0,0,0,0,0,0,0,0,12,Courier,Mark " + std::to_string(number);
}

} // namespace

TEST(KZOWatermarkListTest, StartsEmptyWithoutSelection) {
    KZOWatermarkList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelectedIndex(), KZOWatermarkList::kNoSelection);
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_EQ(list.SelectedResourceText(1, "en"), "");
}

TEST(KZOWatermarkListTest, HoldsAtMostNinetyNine) {
    KZOWatermarkList list;
    for (int i = 0; i < KZOWatermarkList::kMaxCount; ++i) {
        ASSERT_TRUE(list.Add(definition(i)));
    }
    // Indexes 0 to 98 are filled, so the hundredth Add is refused and the count stays put. Lookups
    // on either side of that range give null.
    EXPECT_FALSE(list.Add(definition(99)));
    EXPECT_EQ(list.GetCount(), 99);
    EXPECT_EQ(list.GetWatermark(98)->GetText(), "Mark 98");
    EXPECT_EQ(list.GetWatermark(99), nullptr);
    EXPECT_EQ(list.GetWatermark(-1), nullptr);
}

TEST(KZOWatermarkListTest, ResourceIsThatOfTheSelectedWatermark) {
    KZOWatermarkList list;
    list.Add(definition(0));
    list.Add(definition(1));
    list.SetSelectedIndex(1);
    EXPECT_EQ(list.SelectedResourceText(2, "de"),
              watermarkResourceText(*list.GetWatermark(1), 2, "de"));
    // The comparison above runs the same function on both sides, so this pins the content on its
    // own: "Mark 1" in hex is 4D 61 72 6B 20 31.
    EXPECT_NE(list.SelectedResourceText(2, "de").find("<4D61726B2031>"), std::string::npos);

    list.SetSelectedIndex(KZOWatermarkList::kNoSelection);
    EXPECT_EQ(list.SelectedResourceText(2, "de"), "");
}

TEST(KZOWatermarkListTest, SelectionBeyondTheListAddsNothing) {
    // The job-properties application can select a number the list does not
    // reach, and a restored selection can outlive a shorter list.
    KZOWatermarkList list;
    list.Add(definition(0));
    list.SetSelectedIndex(19);
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_EQ(list.SelectedResourceText(1, "en"), "");
}

TEST(KZOWatermarkListTest, ClearKeepsTheSelection) {
    KZOWatermarkList list;
    list.Add(definition(0));
    list.SetSelectedIndex(0);
    // Clear drops the watermarks but leaves index 0 selected. The selection resolves to null while
    // the list is empty, and to "Mark 7" as soon as a new first entry exists.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(list.GetSelected(), nullptr);
    list.Add(definition(7));
    EXPECT_EQ(list.GetSelected()->GetText(), "Mark 7");
}

namespace {

namespace fs = std::filesystem;

platform::StringRef str(const std::string& text) {
    return platform::String::fromUtf8(text);
}

// Items as the address list takes them: 1024 bytes per item.
std::vector<char> blobItems(const std::vector<std::string>& items) {
    // Zero-filled because string::copy writes no terminator. Copying at most 1023 bytes leaves at
    // least one zero at the end of a 1024-byte slot; item 1 starts at byte 1024.
    std::vector<char> buffer(items.size() * KZOCalvexPrinterPList::kBlobItemStride, '\0');
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].copy(buffer.data() + i * KZOCalvexPrinterPList::kBlobItemStride, 1023);
    }
    return buffer;
}

// The strings of the printer's watermark blob as the file holds them.
std::vector<std::string> storedDefinitions(const std::string& printer) {
    KZOCalvexPrinterPList addressList;
    platform::MutableArrayRef items = platform::MutableArray::create();
    addressList.GetDataBlob(str(printer), KZOWatermarkList::kPreferencesBlob, items);
    std::vector<std::string> definitions;
    for (const platform::ValueRef& value : *items) {
        auto text = platform::as<platform::String>(value);
        // A non-string item gets a marker instead of being skipped, so later items keep their
        // positions and the comparison shows where the odd one was.
        definitions.push_back(text ? text->utf8() : "<not a string>");
    }
    return definitions;
}

// Each test gets its own home folder, so its own address list.
class WatermarkPreferences : public ::testing::Test {
protected:
    // Where the address list is expected to keep its file under the temporary home. Tests use it
    // to plant a file by hand or to check that none was written.
    fs::path ListPath() const { return mHome / "Library/Preferences/KZO.CalvexPrinterV2.plist"; }

    // Stores definitions as the watermarks of printer (and a shortcut blob beside
    // them) and writes the file.
    void StoreWatermarks(const std::string& printer, const std::vector<std::string>& definitions) {
        KZOCalvexPrinterPList addressList;
        // A failing ASSERT returns from this helper only; the test that called it goes on running.
        ASSERT_TRUE(addressList.Add(str(printer), str("10.0.0.7"), true));
        auto shortcuts = blobItems({"*KZDuplex"});
        ASSERT_TRUE(addressList.AddDataBlob(str(printer), 1, 0, shortcuts.data()));
        auto items = blobItems(definitions);
        // The buffer carries no item count, so the count travels separately. An empty vector
        // stores a blob of zero items.
        ASSERT_TRUE(addressList.AddDataBlob(str(printer), static_cast<int32_t>(definitions.size()),
                                            KZOWatermarkList::kPreferencesBlob, items.data()));
        ASSERT_TRUE(addressList.Save()) << addressList.GetLastStatus();
    }

    // The order of these members matters: the folder must exist before the two members below ask
    // for its path. Destruction runs in reverse, so the HOME override goes before the folder
    // object.
    TemporaryFolder mFolder{"kzo-watermark"};
    fs::path mHome = mFolder.Path();
    ScopedEnvironment mHomeVariable{"HOME", mFolder.Path()};
};

} // namespace

TEST_F(WatermarkPreferences, ReadsTheStoredWatermarksInOrderAndKeepsTheSelection) {
    StoreWatermarks("Office", {definition(0), definition(1), definition(2)});
    KZOWatermarkList list;
    // This entry must disappear on loading: the count below is 3, not 4.
    list.Add(definition(50));
    list.SetSelectedIndex(2);
    KZOCalvexPrinterPList addressList;
    // The printer was stored as "Office", so the lookup has to ignore case.
    ASSERT_TRUE(list.GetWatermarksFromPreferences(&addressList, str("office")));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetWatermark(0)->GetText(), "Mark 0");
    EXPECT_EQ(list.GetWatermark(2)->GetText(), "Mark 2");
    EXPECT_EQ(list.GetSelectedIndex(), 2);
}

TEST_F(WatermarkPreferences, MoreThanNinetyNineStoredKeepsTheFirstNinetyNine) {
    std::vector<std::string> definitions;
    for (int i = 0; i < 120; ++i) {
        definitions.push_back(definition(i));
    }
    StoreWatermarks("Office", definitions);
    KZOWatermarkList list;
    KZOCalvexPrinterPList addressList;
    // Of the 120 stored items the last 21 are dropped, and the call still answers true.
    ASSERT_TRUE(list.GetWatermarksFromPreferences(&addressList, str("Office")));
    ASSERT_EQ(list.GetCount(), KZOWatermarkList::kMaxCount);
    EXPECT_EQ(list.GetWatermark(98)->GetText(), "Mark 98");
}

TEST_F(WatermarkPreferences, NothingStoredLeavesTheListAsItIs) {
    StoreWatermarks("Office", {});
    KZOCalvexPrinterPList addressList;
    // "Office" has a record with zero watermarks and "Lobby" has no record at all. Both answer
    // true and keep "Mark 5", so true does not mean that something was loaded.
    for (const char* printer : {"Office", "Lobby"}) {
        KZOWatermarkList list;
        list.Add(definition(5));
        EXPECT_TRUE(list.GetWatermarksFromPreferences(&addressList, str(printer))) << printer;
        ASSERT_EQ(list.GetCount(), 1) << printer;
        EXPECT_EQ(list.GetWatermark(0)->GetText(), "Mark 5");
    }
}

TEST_F(WatermarkPreferences, AStoredItemThatIsNotAStringKeepsItsPlace) {
    using namespace platform;
    // Built by hand because the blob helpers take character buffers and could not place a number
    // among the three items.
    auto root = MutableArray::create();
    for (ValueRef value :
         std::vector<ValueRef>{str("Office"), str(""), Boolean::create(false), str("2"), str("1:3"),
                               str(definition(0)), Number::createInt32(7), str(definition(2)),
                               str("----- Data End -----")}) {
        root->append(value);
    }
    // The home folder starts out without the Library folders, and the write below needs them to
    // exist.
    fs::create_directories(ListPath().parent_path());
    ASSERT_EQ(writePropertyListFile(ListPath().string(), *root), 0);

    KZOWatermarkList list;
    KZOCalvexPrinterPList addressList;
    ASSERT_TRUE(list.GetWatermarksFromPreferences(&addressList, str("Office")));
    ASSERT_EQ(list.GetCount(), 3);
    // The number becomes an empty definition rather than being skipped. Otherwise "Mark 2" would
    // move to index 1 and a saved selection would point at the wrong watermark.
    EXPECT_EQ(list.GetWatermark(1)->GetDefinition(), "");
    EXPECT_EQ(list.GetWatermark(2)->GetText(), "Mark 2");
}

TEST_F(WatermarkPreferences, SaveStoresEveryDefinitionAndWritesTheFile) {
    StoreWatermarks("Office", {definition(9)});
    // A definition at its full length with multi-byte characters survives whole.
    std::string accents;
    while (accents.size() < 1100) {
        accents += "\xC3\xA9";
    }
    KZOWatermarkList list;
    list.Add(definition(0));
    // The 34 bytes before the accents are an even number and each accent adds two, so the odd
    // limit would split the last one. The definition therefore ends one byte short of the limit.
    list.Add("0,0,0,0,0,0,0,0,0,0,0,12,Courier,x" + accents);
    list.Add(definition(2));
    const std::string longDefinition = list.GetWatermark(1)->GetDefinition();
    ASSERT_EQ(longDefinition.size(), KZOWatermark::kDefinitionLimit - 1);

    KZOCalvexPrinterPList addressList;
    ASSERT_TRUE(list.SaveWatermarksToPreferences(&addressList, str("Office")));
    // "Mark 9" from the earlier store is gone: saving replaces the whole blob instead of appending
    // to it.
    EXPECT_EQ(storedDefinitions("Office"),
              (std::vector<std::string>{definition(0), longDefinition, definition(2)}));

    // The shortcut blob and the record's address are untouched.
    KZOCalvexPrinterPList reread;
    EXPECT_EQ(reread.Find(str("Office"))->utf8(), "10.0.0.7");
    platform::MutableArrayRef shortcuts = platform::MutableArray::create();
    EXPECT_TRUE(reread.GetDataBlob(str("Office"), 0, shortcuts));
    EXPECT_EQ(shortcuts->count(), 1u);

    KZOWatermarkList again;
    ASSERT_TRUE(again.GetWatermarksFromPreferences(&reread, str("Office")));
    ASSERT_EQ(again.GetCount(), 3);
    EXPECT_EQ(again.GetWatermark(1)->GetDefinition(), longDefinition);
}

TEST_F(WatermarkPreferences, NoPrinterListOrWatermarksAnswerFalse) {
    KZOCalvexPrinterPList addressList;
    // The record exists in memory but is not saved, so the refusals below come from the empty list
    // or the bad arguments, and the missing file at the end proves that none of the calls wrote.
    addressList.Add(str("Office"), str(""), false);
    KZOWatermarkList list;
    EXPECT_FALSE(list.SaveWatermarksToPreferences(&addressList, str("Office")));
    list.Add(definition(0));
    EXPECT_FALSE(list.SaveWatermarksToPreferences(&addressList, nullptr));
    EXPECT_FALSE(list.SaveWatermarksToPreferences(&addressList, str("")));
    EXPECT_FALSE(list.SaveWatermarksToPreferences(nullptr, str("Office")));
    EXPECT_FALSE(list.GetWatermarksFromPreferences(&addressList, nullptr));
    EXPECT_FALSE(list.GetWatermarksFromPreferences(nullptr, str("Office")));
    EXPECT_FALSE(fs::exists(ListPath()));
    // The two refused loads left "Mark 0" in place.
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(WatermarkPreferences, AFailedWriteAnswersFalse) {
    KZOCalvexPrinterPList addressList;
    addressList.Add(str("Office"), str(""), false);
    // The folder of the list cannot be made: a file holds its name.
    fs::create_directories(mHome / "Library");
    { std::ofstream(mHome / "Library/Preferences") << "not a folder"; }
    KZOWatermarkList list;
    list.Add(definition(0));
    EXPECT_FALSE(list.SaveWatermarksToPreferences(&addressList, str("Office")));
    // Besides the false answer, the address list keeps a nonzero status that tells the caller
    // about the failed write.
    EXPECT_NE(addressList.GetLastStatus(), 0);
}
