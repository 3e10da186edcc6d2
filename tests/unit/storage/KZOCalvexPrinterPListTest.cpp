/*
 * Runs the printer address list against a home folder made for each test and compares the result
 * as a flat list of strings and booleans. Records lie end to end in one array: name, address,
 * enabled flag, version, any blobs, then an end marker, and a blob is a "type:count" header
 * followed by its items. Tests that need an existing file put it in place before they construct
 * the list, then change it through Add, AddDataBlob or setIPEnabled. Most look at WorkingArray()
 * in memory, and the save tests go on to read the file itself or a second list object.
 */
#include "storage/KZOCalvexPrinterPList.h"

#include "Fixtures.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <sys/stat.h>

#include "platform/foundation/Boolean.h"
#include "platform/foundation/PropertyList.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Spelled out here rather than taken from the class, so a changed marker in the stored format
// fails these comparisons.
constexpr const char* kEnd = "----- Data End -----";

StringRef str(const std::string& text) {
    return String::fromUtf8(text);
}

// An element of an expected list: a string or a boolean.
using Element = std::variant<std::string, bool>;

// Turns the property list objects into plain values that EXPECT_EQ can compare and keeps their
// order. A flag stored as the text "true" would come out as a string and so would not equal the
// boolean true.
std::vector<Element> elementsOf(const Array& array) {
    std::vector<Element> elements;
    for (const auto& value : array) {
        if (auto text = as<String>(value)) {
            elements.emplace_back(text->utf8());
        } else if (auto flag = as<Boolean>(value)) {
            elements.emplace_back(flag->value());
        } else {
            // An element of another type keeps its place, so the comparison fails at that position
            // instead of on a shortened list. The literal becomes the string alternative under the
            // current variant rules, which bar the pointer-to-bool conversion.
            elements.emplace_back("<other>");
        }
    }
    return elements;
}

// Items laid out as AddDataBlob takes them: 1024 bytes per item.
std::vector<char> blobItems(const std::vector<std::string>& items) {
    // The zero fill supplies the padding and the terminators, since std::string::copy writes none.
    // No items give an empty buffer, whose data() may be null.
    std::vector<char> buffer(items.size() * KZOCalvexPrinterPList::kBlobItemStride, '\0');
    for (size_t i = 0; i < items.size(); ++i) {
        // Item 1 starts at byte 1024, item 2 at 2048. Copying at most 1023 bytes leaves a zero at
        // the end of even the longest item.
        items[i].copy(buffer.data() + i * KZOCalvexPrinterPList::kBlobItemStride, 1023);
    }
    return buffer;
}

// Each test gets its own home folder.
class AddressList : public ::testing::Test {
protected:
    fs::path listPath() const { return mHome / "Library/Preferences/KZO.CalvexPrinterV2.plist"; }

    // To be called before the list is constructed, and once per test: copy_file without options
    // reports an error when the target exists.
    void installFixture(const char* name) {
        fs::create_directories(listPath().parent_path());
        fs::copy_file(FixturePath(name), listPath());
    }

    // The order of these three members matters: the folder must exist before its path is used for
    // mHome and HOME, and as members are destroyed in reverse, the HOME override ends before the
    // folder goes.
    TemporaryFolder mFolder{"calvex-test"};
    fs::path mHome = mFolder.Path();
    ScopedEnvironment mHomeVariable{"HOME", mFolder.Path()};
};

// The address list is a preference file of the user's: made readable by its owner
// only, whatever the umask.
TEST_F(AddressList, NewListFileIsPrivate) {
    KZOCalvexPrinterPList list;
    ASSERT_TRUE(list.Add(str("Office"), str("10.1.2.3"), true));
    // With this mask an ordinary file created as 0666 would come out as 0644, so a result of 0600
    // must come from the save itself. The mask belongs to the whole process, so it is put back
    // before the first assertion that could leave the test.
    const mode_t mask = ::umask(022);
    const bool saved = list.Save();
    ::umask(mask);
    ASSERT_TRUE(saved) << list.GetLastStatus();
    struct stat info;
    ASSERT_EQ(::stat(listPath().c_str(), &info), 0);
    // The mask 07777 drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(AddressList, MissingFileIsAnEmptyValidListAndTheFirstSaveMakesTheFolders) {
    KZOCalvexPrinterPList list;
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.WorkingArray()->count(), 0u);
    // Starts as true so that the false below shows Exists writes its answer for a missing name
    // too.
    bool found = true;
    // A name that is not found gives the element count as its index, which is 0 for an empty list.
    EXPECT_EQ(list.Exists(str("Office"), found), 0u);
    EXPECT_FALSE(found);
    // Find answers an empty string, not null, for an unknown name, so the result can be
    // dereferenced directly.
    EXPECT_EQ(list.Find(str("Office"))->utf8(), "");

    ASSERT_TRUE(list.Add(str("Office"), str("10.1.2.3"), true));
    ASSERT_TRUE(list.Save()) << list.GetLastStatus();

    int error = 0;
    auto onDisk = as<Array>(readPropertyListFile(listPath().string(), &error));
    ASSERT_NE(onDisk, nullptr) << error;
    // The flag is stored as a real boolean while the version is the string "2". The marker closes
    // the record even when it has no blobs.
    EXPECT_EQ(elementsOf(*onDisk), (std::vector<Element>{"Office", "10.1.2.3", true, "2", kEnd}));

    // A second object has only the file to go by, so this checks the reading side of the same
    // record.
    KZOCalvexPrinterPList reread;
    EXPECT_EQ(reread.Find(str("Office"))->utf8(), "10.1.2.3");
    EXPECT_TRUE(reread.getIPEnabled(str("Office")));
}

TEST_F(AddressList, BlobsAreReplacedAndTheNewestComesFirst) {
    KZOCalvexPrinterPList list;
    list.Add(str("Office"), str("office.example"), false);

    auto three = blobItems({"*KZDuplex", "*KZStaple", "*KZPunch"});
    // The count comes before the type in the call but after it in the header: 3 items of type 0
    // are stored as "0:3".
    ASSERT_TRUE(list.AddDataBlob(str("Office"), 3, 0, three.data()));
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Office", "office.example", false, "2", "0:3", "*KZDuplex",
                                    "*KZStaple", "*KZPunch", kEnd}));

    auto two = blobItems({"*KZPunch", "*KZDuplex"});
    // Replacing three items with two must take out the old header and all three items. A leftover
    // "*KZStaple" would otherwise be read as the next blob's header.
    ASSERT_TRUE(list.AddDataBlob(str("Office"), 2, 0, two.data()));
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Office", "office.example", false, "2", "0:2", "*KZPunch",
                                    "*KZDuplex", kEnd}));

    auto watermark = blobItems({"10,20,255,0,0,0,Helvetica,Draft"});
    // A blob of another type replaces nothing and goes in directly after the version, ahead of the
    // type 0 blob. The commas do not split the item, which stays one element.
    ASSERT_TRUE(list.AddDataBlob(str("Office"), 1, 1, watermark.data()));
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Office", "office.example", false, "2", "1:1",
                                    "10,20,255,0,0,0,Helvetica,Draft", "0:2", "*KZPunch",
                                    "*KZDuplex", kEnd}));

    auto shortcuts = MutableArray::create();
    // The read passes over the type 1 blob in front and gives back the items without their header.
    ASSERT_TRUE(list.GetDataBlob(str("Office"), 0, shortcuts));
    EXPECT_EQ(elementsOf(*shortcuts), (std::vector<Element>{"*KZPunch", "*KZDuplex"}));

    auto empty = blobItems({});
    // A blob with no items is still recorded, so reading it answers true with nothing appended.
    // That differs from a type that was never added, which answers false.
    ASSERT_TRUE(list.AddDataBlob(str("Office"), 0, 2, empty.data()));
    auto none = MutableArray::create();
    EXPECT_TRUE(list.GetDataBlob(str("Office"), 2, none));
    EXPECT_EQ(none->count(), 0u);
}

TEST_F(AddressList, BlobNeverAddedIsNotFoundAndLeavesTheArrayAlone) {
    KZOCalvexPrinterPList list;
    list.Add(str("Office"), str("office.example"), true);
    auto three = blobItems({"a", "b", "c"});
    list.AddDataBlob(str("Office"), 3, 0, three.data());

    // Filled beforehand to show that a failed read neither clears the array nor adds to it.
    auto array = MutableArray::create();
    array->append(str("kept"));
    EXPECT_FALSE(list.GetDataBlob(str("Office"), 1, array));
    EXPECT_FALSE(list.GetDataBlob(str("Nobody"), 0, array));
    EXPECT_EQ(elementsOf(*array), (std::vector<Element>{"kept"}));

    // A printer without a record stores nothing and still answers true.
    size_t before = list.WorkingArray()->count();
    EXPECT_TRUE(list.AddDataBlob(str("Nobody"), 3, 0, three.data()));
    EXPECT_EQ(list.WorkingArray()->count(), before);
    // A null name is refused, unlike the unknown name above.
    EXPECT_FALSE(list.AddDataBlob(nullptr, 3, 0, three.data()));
}

TEST_F(AddressList, ItemThatIsNotUtf8IsLeftOutAndTheHeaderCountsWhatIsKept) {
    KZOCalvexPrinterPList list;
    list.Add(str("Office"), str("office.example"), true);
    // The byte FF occurs nowhere in valid UTF-8, so the middle item cannot become a string.
    auto items = blobItems({"first", "bad \xFF byte", "third"});
    ASSERT_TRUE(list.AddDataBlob(str("Office"), 3, 0, items.data()));
    // The header says 2, not the 3 passed in. A header of "0:3" would promise one more item than
    // the record holds.
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Office", "office.example", true, "2", "0:2", "first", "third",
                                    kEnd}));
    auto read = MutableArray::create();
    ASSERT_TRUE(list.GetDataBlob(str("Office"), 0, read));
    EXPECT_EQ(elementsOf(*read), (std::vector<Element>{"first", "third"}));
}

TEST_F(AddressList, NamesMatchIgnoringCaseButAnAddressIsNeverARecord) {
    KZOCalvexPrinterPList list;
    // The first printer's address is the second printer's name.
    list.Add(str("Front Desk"), str("Back Office"), true);
    list.Add(str("Back Office"), str("10.9.8.7"), false);

    bool found = false;
    // A record without blobs takes five elements, so the second one starts at index 5. A match on
    // the first record's address would have given index 1.
    EXPECT_EQ(list.Exists(str("back office"), found), 5u);
    EXPECT_TRUE(found);
    EXPECT_EQ(list.Find(str("BACK OFFICE"))->utf8(), "10.9.8.7");
    EXPECT_EQ(list.Find(str("front desk"))->utf8(), "Back Office");

    EXPECT_TRUE(list.setIPEnabled(str("back OFFICE"), true));
    EXPECT_TRUE(list.getIPEnabled(str("Back Office")));
    EXPECT_TRUE(list.getIPEnabled(str("Front Desk")));
    EXPECT_FALSE(list.setIPEnabled(str("Nobody"), true));
    // A missing printer reads as not enabled, so a caller cannot tell it from a disabled one by
    // this answer alone.
    EXPECT_FALSE(list.getIPEnabled(str("Nobody")));

    // Updating by another spelling changes the record, not a copy of it.
    list.Add(str("FRONT DESK"), str("10.0.0.2"), false);
    // The record keeps its place and its first spelling, "Front Desk"; only the address and the
    // flag take the new values.
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Front Desk", "10.0.0.2", false, "2", kEnd, "Back Office",
                                    "10.9.8.7", true, "2", kEnd}));
}

TEST_F(AddressList, OlderRecordsBecomeCurrentWithoutBlobsWhenWritten) {
    installFixture("address-list-old-records.plist");
    KZOCalvexPrinterPList list;
    ASSERT_EQ(list.WorkingArray()->count(), 20u);

    // An older record has no blobs to read.
    auto items = MutableArray::create();
    EXPECT_FALSE(list.GetDataBlob(str("One"), 0, items));
    EXPECT_TRUE(list.GetDataBlob(str("Current"), 0, items));

    // The lower-case name finds the stored "Zero", and that spelling survives the update.
    ASSERT_TRUE(list.Add(str("zero"), str("10.0.0.9"), false));
    ASSERT_TRUE(list.Add(str("One"), str("one.example"), true));
    // Three records of 5, 5 and 7 elements remain of the 20 that were read. "Current" was not
    // written to and keeps its blob.
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Zero", "10.0.0.9", false, "2", kEnd, "One", "one.example",
                                    true, "2", kEnd, "Current", "current.example", true, "2", "0:1",
                                    "*KZDuplex", kEnd}));
}

TEST_F(AddressList, OlderRecordWithoutEndMarkerKeepsTheNextRecord) {
    installFixture("address-list-old-record-without-end-marker.plist");
    KZOCalvexPrinterPList list;
    ASSERT_TRUE(list.Add(str("Zero"), str("10.0.0.1"), true));
    // The nearest end marker after the old record is the one that closes "Next", so cutting up to
    // it would remove both printers. The rewritten record gets a marker of its own.
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Zero", "10.0.0.1", true, "2", kEnd, "Next", "next.example",
                                    false, "2", kEnd}));
    EXPECT_EQ(list.Find(str("Next"))->utf8(), "next.example");
}

// Writes the elements as the address list file, as another program may have left it.
void writeList(const fs::path& path, const std::vector<Element>& elements) {
    auto array = MutableArray::create();
    for (const Element& element : elements) {
        if (const auto* text = std::get_if<std::string>(&element))
            array->append(str(*text));
        else
            array->append(Boolean::create(std::get<bool>(element)));
    }
    fs::create_directories(path.parent_path());
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on
    // without the file.
    ASSERT_EQ(writePropertyListFile(path.string(), *array), 0);
}

// A printer's name is looked for only where a record starts, never among the
// elements inside records: a version field, an address or a blob header or item of
// another printer is not that printer's record.
TEST_F(AddressList, NamesAreMatchedOnlyWhereARecordStarts) {
    // The first record has nine elements, so "Lab" starts at index 9. It holds a type 1 blob whose
    // item looks like a header and a type 0 blob whose item looks like a version.
    const std::vector<Element> elements = {"Office", "10.0.0.1", true,  "2", "1:1", "1:1", "0:1",
                                           "2",      kEnd,       "Lab", "0", false, "2",   kEnd};
    writeList(listPath(), elements);
    KZOCalvexPrinterPList list;
    for (const char* name : {"2", "1:1", "0:1", "10.0.0.1", "0", kEnd}) {
        SCOPED_TRACE(name);
        bool found = true;
        // Not found is index 14 here, one past the last element, together with a false flag.
        EXPECT_EQ(list.Exists(str(name), found), elements.size());
        EXPECT_FALSE(found);
        EXPECT_EQ(list.Find(str(name))->utf8(), "");
        EXPECT_FALSE(list.setIPEnabled(str(name), false));
    }
    bool found = false;
    EXPECT_EQ(list.Exists(str("lab"), found), 9u);
    EXPECT_TRUE(found);

    // A printer named like a version field gets a record of its own.
    ASSERT_TRUE(list.Add(str("2"), str("10.0.0.2"), true));
    std::vector<Element> expected = elements;
    for (const Element& element : std::vector<Element>{"2", "10.0.0.2", true, "2", kEnd})
        expected.push_back(element);
    EXPECT_EQ(elementsOf(*list.WorkingArray()), expected);
}

// A blob header that counts more items than its record holds loses only its own
// items when the blob is replaced; the next printer's record stays, and a read stops
// at the record's end too.
TEST_F(AddressList, BlobCountsThatRunPastTheirRecordStopAtItsEndMarker) {
    // The header promises 40 items but one stands before the end marker. Counting 40 elements
    // onward would run through the whole "Lab" record.
    writeList(listPath(), {"Office", "10.0.0.1", true, "2", "0:40", "*KZDuplex", kEnd, "Lab",
                           "10.0.0.2", false, "2", "0:1", "*KZStaple", kEnd});
    KZOCalvexPrinterPList list;
    auto read = MutableArray::create();
    // The short blob is still a success: the read answers true with the one item that is there.
    ASSERT_TRUE(list.GetDataBlob(str("Office"), 0, read));
    EXPECT_EQ(elementsOf(*read), (std::vector<Element>{"*KZDuplex"}));

    auto items = blobItems({"*KZPunch"});
    ASSERT_TRUE(list.AddDataBlob(str("Office"), 1, 0, items.data()));
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"Office", "10.0.0.1", true, "2", "0:1", "*KZPunch", kEnd, "Lab",
                                    "10.0.0.2", false, "2", "0:1", "*KZStaple", kEnd}));
    EXPECT_EQ(list.Find(str("Lab"))->utf8(), "10.0.0.2");
}

// An older record whose item count runs past its end marker is made current without
// taking the next record with it.
TEST_F(AddressList, OlderRecordCountsStopAtTheEndMarkerToo) {
    // The count of 9 reaches beyond the single item and its marker into the "Lab" record behind
    // it.
    writeList(listPath(), {"One", "one.example", false, "1", "9", "item", kEnd, "Lab", "10.0.0.2",
                           false, "2", kEnd});
    KZOCalvexPrinterPList list;
    ASSERT_TRUE(list.Add(str("One"), str("one.example"), true));
    EXPECT_EQ(elementsOf(*list.WorkingArray()),
              (std::vector<Element>{"One", "one.example", true, "2", kEnd, "Lab", "10.0.0.2", false,
                                    "2", kEnd}));
}

TEST_F(AddressList, FailedSaveAnswersFalseWithTheStatus) {
    // The folder the list needs cannot be made: a file stands in its way.
    std::ofstream(mHome / "Library") << "not a folder";
    KZOCalvexPrinterPList list;
    list.Add(str("Office"), str("10.1.2.3"), true);
    EXPECT_FALSE(list.Save());
    EXPECT_NE(list.GetLastStatus(), 0);
}

} // namespace
