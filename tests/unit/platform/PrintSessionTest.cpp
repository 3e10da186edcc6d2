/*
 * Stores tickets, plain values, arrays and a printer in a session and reads them back through
 * statuses and out parameters. A ticket or array is kept as a number item holding an integer
 * reference, and a lookup turns that integer back into the object while something still owns it.
 * The lifetime tests therefore use inner scopes to drop other owners, keep only the integer, and
 * look it up again afterwards.
 */
#include "platform/printing/PrintSession.h"

#include "platform/foundation/Number.h"
#include "platform/printing/PrintStatus.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PrintSession, TicketItemIsANumberHoldingAReferenceThatFindsTheTicket) {
    PrintSession session;
    auto ticket = Ticket::create(std::string(kPrintSettingsTicketKind));
    session.setTicket(kSessionPrintSettingsTicket, ticket);

    // The raw item is read first to show its stored form, then the typed accessor must lead to the
    // same ticket object.
    ValueRef item;
    ASSERT_EQ(session.getData(kSessionPrintSettingsTicket, item), 0);
    auto number = as<Number>(item);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->kind(), Number::Kind::Int32);
    EXPECT_NE(number->int32(), 0);
    EXPECT_EQ(ticketFromReference(number->int32()), ticket);
    EXPECT_EQ(session.ticket(kSessionPrintSettingsTicket), ticket);
}

TEST(PrintSession, ReferencesAreSmallHandlesNotAddresses) {
    // Many live tickets: every reference is distinct and resolves to its own
    // ticket, whatever the tickets' addresses are.
    std::vector<TicketRef> tickets;
    std::vector<int32_t> references;
    for (int i = 0; i < 1000; ++i) {
        tickets.push_back(Ticket::create(std::string(kPageFormatTicketKind)));
        references.push_back(ticketReference(tickets.back()));
    }
    for (size_t i = 0; i < tickets.size(); ++i) {
        EXPECT_GT(references[i], 0);
        EXPECT_EQ(ticketFromReference(references[i]), tickets[i]);
        // Asking again for a live ticket returns the number it was given before, so repeated calls
        // do not hand out new references.
        EXPECT_EQ(ticketReference(tickets[i]), references[i]);
    }
    // Zero pairs with null in both directions, which is why a live ticket's reference has to be
    // above zero.
    EXPECT_EQ(ticketReference(nullptr), 0);
    EXPECT_EQ(ticketFromReference(0), nullptr);
}

TEST(PrintSession, ReferenceOfADestroyedTicketFindsNothing) {
    int32_t reference = 0;
    {
        PrintSession session;
        session.setTicket(kSessionPrinterInfoTicket,
                          Ticket::create(std::string(kPrinterInfoTicketKind)));
        // The lambda turns the out parameter into a temporary value that is gone at the end of the
        // statement, so only the integer outlives the session.
        reference = as<Number>([&] {
                        ValueRef item;
                        session.getData(kSessionPrinterInfoTicket, item);
                        return item;
                    }())
                        ->int32();
        EXPECT_NE(ticketFromReference(reference), nullptr);
    }
    // The session held the last reference to the ticket, so destroying it must make the lookup
    // fail.
    EXPECT_EQ(ticketFromReference(reference), nullptr);
}

TEST(PrintSession, MissingItemsAndPrinterAnswerTheirStatus) {
    PrintSession session;
    ValueRef item;
    EXPECT_EQ(session.getData("absent", item), kPrintItemNotFound);
    EXPECT_EQ(session.ticket("absent"), nullptr);
    session.setData("plain", Number::createInt32(5));
    // The item exists and is a number, but 5 leads to no live ticket, so the answer is null, just
    // as for an absent key.
    EXPECT_EQ(session.ticket("plain"), nullptr);
    // Storing null removes the item, so the next read reports it as not found.
    session.setData("plain", nullptr);
    EXPECT_EQ(session.getData("plain", item), kPrintItemNotFound);

    PrinterRef printer;
    EXPECT_EQ(session.getCurrentPrinter(printer), kPrintNoPrinter);
    session.setCurrentPrinter(Printer::create(String::fromUtf8("Sample"),
                                              Url::parse("lpd://printer.example/queue"),
                                              Url::fromPath("/etc/cups/ppd/Sample.ppd")));
    ASSERT_EQ(session.getCurrentPrinter(printer), 0);
    EXPECT_EQ(printer->name()->utf8(), "Sample");
    UrlRef url;
    ASSERT_EQ(printer->copyDeviceUri(url), 0);
    EXPECT_EQ(url->scheme(), "lpd");
    EXPECT_EQ(url->host(), "printer.example");
    ASSERT_EQ(printer->copyDescriptionUrl(kPPDDescriptionType, url), 0);
    EXPECT_EQ(url->path(), "/etc/cups/ppd/Sample.ppd");
    EXPECT_EQ(printer->copyDescriptionUrl("OtherType", url), kBadParameter);
}

TEST(PrintSession, SharedArrayTravelsByReferenceAndStaysAliveWithTheItem) {
    PrintSession session;
    int32_t reference = 0;
    {
        auto list = MutableArray::create();
        list->append(Number::createInt32(81));
        // Once the local list goes out of scope, the session's item alone keeps the array alive.
        session.setArray("pairs", list);
        reference = arrayReference(list);
    }
    auto found = arrayFromReference(reference);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->count(), 1u);
    // This owner has to go first; otherwise it would keep the array alive and the final lookup
    // would still find it.
    found.reset();
    session.setData("pairs", nullptr);
    EXPECT_EQ(arrayFromReference(reference), nullptr);
}

} // namespace
