/*
 * Exercises Ticket, a typed store of keyed items that remember which client stored them and
 * whether they are locked. Setters and getters return a status, 0 for success, and getters hand
 * the value back through an output argument. The first tests work in memory, while those on the
 * TicketFile fixture write tickets as property lists to a temporary folder and read them back.
 * There, nested tickets, clients and locks must survive, file modes must be respected and
 * malformed files must be refused.
 */
#include "platform/printing/Ticket.h"

#include "platform/foundation/Boolean.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyList.h"
#include "platform/printing/PrintStatus.h"

#include "TemporaryFolder.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr std::string_view kClient = "com.example.client";

StringRef str(const char* text) {
    return String::fromUtf8(text);
}

// Returns a new dictionary on each call, so a comparison with a second call has to go through
// equals() and not through the handles.
DictionaryRef values() {
    auto dictionary = MutableDictionary::create();
    dictionary->set("*KZDuplex", str("DuplexTumble"));
    dictionary->set("*KZStaple", str("True"));
    return dictionary;
}

TEST(Ticket, ItemsReadBackAsTheKindTheyWereStoredAs) {
    // The braces matter: with round brackets this line would declare a function taking a
    // std::string.
    Ticket ticket{std::string(kPrintSettingsTicketKind)};
    ASSERT_EQ(ticket.setString(kClient, "name", str("Job")), 0);
    ASSERT_EQ(ticket.setDictionary(kClient, "values", values()), 0);
    ASSERT_EQ(ticket.setInt32(kClient, "copies", -3), 0);
    ASSERT_EQ(ticket.setValue(kClient, "list", Array::create({str("a"), str("b")})), 0);
    ASSERT_EQ(ticket.setValue(kClient, "real", Number::createReal(2.5)), 0);

    StringRef name;
    DictionaryRef dictionary;
    int32_t copies = 0;
    ArrayRef list;
    NumberRef real;
    EXPECT_EQ(ticket.getString("name", name), 0);
    EXPECT_EQ(name->utf8(), "Job");
    EXPECT_EQ(ticket.getDictionary("values", dictionary), 0);
    EXPECT_TRUE(dictionary->equals(*values()));
    EXPECT_EQ(ticket.getInt32("copies", copies), 0);
    EXPECT_EQ(copies, -3);
    EXPECT_EQ(ticket.getArray("list", list), 0);
    EXPECT_EQ(list->count(), 2u);
    EXPECT_EQ(ticket.getNumber("real", real), 0);
    EXPECT_DOUBLE_EQ(real->real(), 2.5);
}

TEST(Ticket, MissingAndWrongKindItemsAnswerTheirStatusAndLeaveTheOutputAlone) {
    Ticket ticket{std::string(kPrintSettingsTicketKind)};
    ticket.setString(kClient, "name", str("Job"));
    ticket.setValue(kClient, "real", Number::createReal(2.5));
    // 2^40 does not fit in 32 bits. getInt32 must report the wrong type here, where
    // Number::int32() would clamp the value.
    ticket.setValue(kClient, "wide", Number::createInt64(int64_t{1} << 40));
    ticket.setTicket(kClient, "nested", Ticket::create(std::string(kPaperInfoTicketKind)));

    // The outputs start from known values, so a getter that wrote before checking the item would
    // be caught.
    auto keep = str("unchanged");
    StringRef out = keep;
    EXPECT_EQ(ticket.getString("absent", out), kPrintItemNotFound);
    EXPECT_EQ(ticket.getItem("absent"), kPrintItemNotFound);
    // Without an output argument, getItem only tells whether the key is present, whatever the kind
    // of its value.
    EXPECT_EQ(ticket.getItem("name"), 0);
    EXPECT_EQ(ticket.getString("nested", out), kPrintWrongItemType);
    EXPECT_EQ(out, keep);

    int32_t number = 7;
    EXPECT_EQ(ticket.getInt32("name", number), kPrintWrongItemType);
    // 2.5 is a number but no whole one, so it is refused and not rounded.
    EXPECT_EQ(ticket.getInt32("real", number), kPrintWrongItemType);
    EXPECT_EQ(ticket.getInt32("wide", number), kPrintWrongItemType);
    EXPECT_EQ(number, 7);

    TicketRef nested;
    EXPECT_EQ(ticket.getTicket("name", nested), kPrintWrongItemType);
    EXPECT_EQ(ticket.getTicket("nested", nested), 0);
    EXPECT_EQ(nested->kind(), kPaperInfoTicketKind);
}

TEST(Ticket, ItemKeepsItsClientAndALockedItemKeepsItsValue) {
    Ticket ticket{std::string(kPrintSettingsTicketKind)};
    ASSERT_EQ(ticket.setString("first", "open", str("1")), 0);
    // Storing over an unlocked item replaces its client as well as its value.
    ASSERT_EQ(ticket.setString("second", "open", str("2")), 0);
    // The last argument locks the item as it is stored.
    ASSERT_EQ(ticket.setString("host", "fixed", str("host value"), true), 0);

    const Ticket::Item* item = nullptr;
    ASSERT_EQ(ticket.getItem("open", &item), 0);
    EXPECT_EQ(item->client, "second");
    EXPECT_FALSE(item->locked);

    // The lock blocks both overwriting and removal, and the refused calls must leave the value,
    // the client and the lock as they were.
    EXPECT_EQ(ticket.setString(kClient, "fixed", str("other")), kPrintItemLocked);
    EXPECT_EQ(ticket.removeItem("fixed"), kPrintItemLocked);
    StringRef value;
    ticket.getString("fixed", value);
    EXPECT_EQ(value->utf8(), "host value");
    ASSERT_EQ(ticket.getItem("fixed", &item), 0);
    EXPECT_TRUE(item->locked);
    EXPECT_EQ(item->client, "host");
}

TEST(Ticket, NullValuesAreRefused) {
    Ticket ticket{std::string(kPrintSettingsTicketKind)};
    EXPECT_EQ(ticket.setString(kClient, "name", nullptr), kBadParameter);
    EXPECT_EQ(ticket.setTicket(kClient, "nested", nullptr), kBadParameter);
    // A refused null must not leave an empty item behind under its key.
    EXPECT_EQ(ticket.count(), 0u);
}

class TicketFile : public ::testing::Test {
protected:
    std::string file(const char* name) const { return mFolder.File(name); }

    // GoogleTest builds a new fixture object for each test, so each one gets its own
    // TemporaryFolder.
    TemporaryFolder mFolder{"ticket-test"};
};

TEST_F(TicketFile, WrittenTicketReadsBackWithItsNestedTicketClientsAndLocks) {
    auto paper = Ticket::create(std::string(kPaperInfoTicketKind));
    paper->setString("host", "com.apple.print.PaperInfo.ppd.PMPaperName", str("A4"));
    paper->setValue("host", "com.apple.print.PaperInfo.PMUnadjustedPaperRect",
                    Array::create({Number::createReal(0), Number::createReal(0),
                                   Number::createReal(842), Number::createReal(595)}));
    Ticket pageFormat{std::string(kPageFormatTicketKind)};
    pageFormat.setInt32("host", "com.apple.print.PageFormat.PMOrientation", 2, true);
    pageFormat.setTicket("host", "com.apple.print.PaperInfoTicket", paper);
    pageFormat.setDictionary(kClient, "values", values());
    // A zero byte, a non-ASCII byte and a newline: a writer that treated data as text could cut
    // these short or alter them.
    const std::uint8_t bytes[] = {0x00, 0xFF, '\n'};
    pageFormat.setValue(kClient, "bytes", Data::create(std::span(bytes)));

    ASSERT_EQ(pageFormat.writeToFile(file("page.plist")), 0);
    TicketRef read;
    ASSERT_EQ(Ticket::readFromFile(file("page.plist"), read), 0);

    EXPECT_EQ(read->kind(), kPageFormatTicketKind);
    EXPECT_EQ(read->keys(), pageFormat.keys());
    // Comparing the property list forms covers all the items at once, the nested ticket and the
    // bytes included. The checks below then confirm that the lock, the client and the nested
    // ticket can be reached through the getters.
    EXPECT_TRUE(read->toPropertyList()->equals(*pageFormat.toPropertyList()));
    const Ticket::Item* item = nullptr;
    ASSERT_EQ(read->getItem("com.apple.print.PageFormat.PMOrientation", &item), 0);
    EXPECT_TRUE(item->locked);
    EXPECT_EQ(item->client, "host");
    TicketRef nested;
    ASSERT_EQ(read->getTicket("com.apple.print.PaperInfoTicket", nested), 0);
    StringRef paperName;
    ASSERT_EQ(nested->getString("com.apple.print.PaperInfo.ppd.PMPaperName", paperName), 0);
    EXPECT_EQ(paperName->utf8(), "A4");
}

// A ticket file holds the saved choices, a job-note password among them: a new one
// is readable by its owner only, whatever the umask; an existing one keeps its mode.
TEST_F(TicketFile, NewTicketFileIsPrivateAndAnExistingOneKeepsItsMode) {
    // Under this mask a file created with the usual 0666 would end up as 0644, so a mode of 0600
    // shows that the writer asks for it.
    const mode_t mask = ::umask(022);
    Ticket ticket{std::string(kPrintSettingsTicketKind)};
    ASSERT_EQ(ticket.writeToFile(file("new.plist")), 0);
    ASSERT_EQ(ticket.writeToFile(file("shared.plist")), 0);
    // The file was created as 0600 by the write above. Widening it here lets the next write show
    // that it neither resets nor narrows the mode.
    ASSERT_EQ(::chmod(file("shared.plist").c_str(), 0644), 0);
    ASSERT_EQ(ticket.writeToFile(file("shared.plist")), 0);
    ::umask(mask);
    struct stat info;
    ASSERT_EQ(::stat(file("new.plist").c_str(), &info), 0);
    // The mask keeps the permission and special bits and drops the file type that st_mode also
    // holds.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(file("shared.plist").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(TicketFile, FilesThatAreNotTicketsAreRefused) {
    struct Case {
        const char* name;
        ValueRef plist;
    };
    auto noClient = MutableDictionary::create();
    auto items = MutableDictionary::create();
    auto entry = MutableDictionary::create();
    // The entry has a lock flag and a value but names no client, which is the defect under test.
    entry->set("Locked", Boolean::create(false));
    entry->set("Value", str("x"));
    items->set("key", entry);
    noClient->set("Kind", str("PrintSettings"));
    noClient->set("Items", items);
    // The defects move inwards: the top level is no dictionary, then the items are missing, then
    // one item is incomplete.
    const Case cases[] = {
        {"array", Array::create({str("x")})},
        {"no items", Dictionary::create({{str("Kind"), str("PrintSettings")}})},
        {"item without client", noClient},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(writePropertyListFile(file("bad.plist"), *c.plist), 0) << c.name;
        TicketRef read;
        EXPECT_EQ(Ticket::readFromFile(file("bad.plist"), read), kPrintMalformedTicket) << c.name;
        EXPECT_EQ(read, nullptr) << c.name;
    }

    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before readFromFile opens it.
    std::ofstream(file("garbage.plist")) << "<plist><dict><key>";
    TicketRef read;
    EXPECT_EQ(Ticket::readFromFile(file("garbage.plist"), read), kPrintMalformedTicket);
    // A file that cannot be opened must fail, but the exact status is left open here.
    EXPECT_NE(Ticket::readFromFile(file("missing.plist"), read), 0);
    EXPECT_EQ(read, nullptr);
}

} // namespace
