/*
 * Checks the wrappers that read and write print tickets through a print session: which states
 * count as valid, which status each call returns and what it leaves in its output. Values are
 * stored through a wrapper and read back through it or from the ticket beneath, so both views have
 * to agree. JobTicket is valid with just a session, while the print-settings and printer-info
 * wrappers also need their ticket to be found there.
 */
#include "pde/JobTicket.h"

#include "platform/foundation/Number.h"
#include "platform/printing/PrintStatus.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr std::string_view kClient = "com.example.client";

// A session holding both tickets. The constructor's body runs after every member is initialised,
// so it can use the tickets although they are declared below the session.
struct Session {
    Session() {
        session.setTicket(kPMPrintSettingsTicket, settings);
        session.setTicket(kPMPrinterInfoTicket, info);
    }
    PrintSession session;
    TicketRef settings = Ticket::create(std::string(kPrintSettingsTicketKind));
    TicketRef info = Ticket::create(std::string(kPrinterInfoTicketKind));
};

TEST(JobTicket, NullSessionIsNotValid) {
    EXPECT_FALSE(JobTicket(nullptr).IsValid());
    EXPECT_FALSE(PrinterInfoTicket(nullptr).IsValid());
    EXPECT_FALSE(PrintSettingsTicket(nullptr).IsValid());
}

TEST(JobTicket, SessionWithoutTicketIsValidButEveryTicketCallAnswersNoTicket) {
    PrintSession session;
    JobTicket ticket(&session);
    EXPECT_TRUE(ticket.IsValid());
    EXPECT_EQ(ticket.GetTicket(), nullptr);

    // The outputs start with values so that the checks below can see each failed call reset them
    // to null or 0.
    StringRef text = String::fromUtf8("x");
    DictionaryRef dictionary = Dictionary::create();
    int32_t number = 5;
    EXPECT_EQ(ticket.Get("key", text), kJobTicketNoTicket);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(ticket.Get("key", dictionary), kJobTicketNoTicket);
    EXPECT_EQ(dictionary, nullptr);
    EXPECT_EQ(ticket.GetInt("key", number), kJobTicketNoTicket);
    EXPECT_EQ(number, 0);
    // The missing ticket is reported only by the return values; the stored status stays 0.
    EXPECT_EQ(ticket.GetLastStatus(), 0);
    EXPECT_EQ(ticket.Set(kClient, "key", String::fromUtf8("v")), kJobTicketNoTicket);
    EXPECT_EQ(ticket.Set(kClient, "key", Dictionary::create()), kJobTicketNoTicket);
    EXPECT_EQ(ticket.Set(kClient, "key", 3), kJobTicketNoTicket);

    EXPECT_FALSE(PrintSettingsTicket(&session).IsValid());
    EXPECT_FALSE(PrinterInfoTicket(&session).IsValid());
}

TEST(JobTicket, ItemsStoredThroughTheWrapperReadBackUnderTheirClient) {
    Session s;
    PrintSettingsTicket ticket(&s.session);
    ASSERT_TRUE(ticket.IsValid());
    EXPECT_EQ(ticket.GetTicket(), s.settings.get());

    auto values = MutableDictionary::create();
    values->set("*KZDuplex", String::fromUtf8("DuplexTumble"));
    // The client's name doubles as the item's key here, so the dictionary is filed under the
    // client itself.
    ASSERT_EQ(ticket.Set(kClient, kClient, values), 0);
    ASSERT_EQ(ticket.Set(kClient, "name", String::fromUtf8("Job")), 0);
    ASSERT_EQ(ticket.Set(kClient, "count", 12), 0);

    DictionaryRef dictionary;
    StringRef name;
    int32_t count = 0;
    EXPECT_EQ(ticket.Get(kClient, dictionary), 0);
    EXPECT_TRUE(dictionary->equals(*values));
    EXPECT_EQ(ticket.Get("name", name), 0);
    EXPECT_EQ(name->utf8(), "Job");
    EXPECT_EQ(ticket.GetInt("count", count), 0);
    EXPECT_EQ(count, 12);
    // Reading the item from the ticket itself shows what the wrapper recorded beside the value:
    // the client, and no lock.
    const Ticket::Item* item = nullptr;
    ASSERT_EQ(s.settings->getItem(kClient, &item), 0);
    EXPECT_EQ(item->client, kClient);
    EXPECT_FALSE(item->locked);

    EXPECT_EQ(ticket.Get("absent", name), kPrintItemNotFound);
    EXPECT_EQ(ticket.GetLastStatus(), kPrintItemNotFound);
    EXPECT_EQ(ticket.GetInt("name", count), kPrintWrongItemType);
}

// Get with an int32_t reads the session's own data, whereas GetInt reads the ticket's items. A
// stored 0 gives the same status as an absent entry, so callers cannot tell them apart, and the
// text "7" is not converted to a number.
TEST(JobTicket, SessionIntegerItemsThatAreMissingZeroOrNotNumbers) {
    Session s;
    s.session.setData("zero", Number::createInt32(0));
    s.session.setData("seven", Number::createInt32(7));
    s.session.setData("text", String::fromUtf8("7"));
    struct Case {
        const char* key;
        int32_t status;
    };
    const Case cases[] = {
        {"seven", 0},
        {"absent", kJobTicketNoSessionItem},
        {"zero", kJobTicketNoSessionItem},
        {"text", kJobTicketWrongSessionItem},
    };
    JobTicket ticket(&s.session);
    for (const auto& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(ticket.Get(c.key, value), c.status) << c.key;
        EXPECT_EQ(ticket.GetLastStatus(), c.status) << c.key;
    }
}

TEST(PrinterInfoTicket, GivesTheMakeAndModelOfItsTicket) {
    Session s;
    PrinterInfoTicket info(&s.session);
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetTicket(), s.info.get());
    // The same wrapper finds the name once it is set further down, so the lookup happens at each
    // call and not when the wrapper is made.
    EXPECT_EQ(info.GetPrinterMakeAndModel(), nullptr);
    EXPECT_EQ(info.GetInfoStatus(), kPrintItemNotFound);

    s.info->setString("host", PrinterInfoTicket::kMakeAndModelKey, String::fromUtf8("ACME X1 PS"),
                      true);
    auto name = info.GetPrinterMakeAndModel();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->utf8(), "ACME X1 PS");
    EXPECT_EQ(info.GetInfoStatus(), 0);
}

TEST(PrinterInfoTicket, ReferenceToAGoneTicketIsNotValid) {
    PrintSession session;
    // No variable keeps the ticket, so it is gone after this statement and the number refers to
    // nothing.
    int32_t reference = ticketReference(Ticket::create(std::string(kPrinterInfoTicketKind)));
    session.setData(kPMPrinterInfoTicket, Number::createInt32(reference));
    EXPECT_FALSE(PrinterInfoTicket(&session).IsValid());
}

} // namespace
