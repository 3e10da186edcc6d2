/*
 * Checks the helpers that read a print session: MyGetTicket, which turns a session item into a
 * ticket, and the functions that report the current printer's name and connection type. Each test
 * builds its own session, so no state passes between them.
 */
#include "pde/PDESession.h"

#include "platform/foundation/Number.h"
#include "platform/foundation/Url.h"
#include "platform/printing/PrintStatus.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(PDESession, MyGetTicketNeedsANumberStandingForATicket) {
    PrintSession session;
    TicketRef settings = Ticket::create(std::string(kPrintSettingsTicketKind));
    session.setTicket(kSessionPrintSettingsTicket, settings);
    session.setData("text", String::fromUtf8("12"));
    // A number that no ticket answers to: the item has the right type, yet the lookup must fail
    // just as it does for text.
    session.setData("gone", Number::createInt32(987654));

    TicketRef out;
    // The successful call comes first so that out is not null when the next one fails. The null
    // check after it then shows that a failure clears out.
    EXPECT_EQ(MyGetTicket(&session, kSessionPrintSettingsTicket, out), 0);
    EXPECT_EQ(out, settings);
    EXPECT_EQ(MyGetTicket(&session, "missing", out), kPrintItemNotFound);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(MyGetTicket(&session, "text", out), kPDEWrongSessionItem);
    EXPECT_EQ(MyGetTicket(&session, "gone", out), kPDEWrongSessionItem);
    EXPECT_EQ(out, nullptr);
}

TEST(PDESession, ConnectionTypeIsTheDeviceUriScheme) {
    struct Case {
        const char* uri; // null: the printer has none
        const char* scheme;
        bool appleTalk;
    };
    // The scheme is returned as written and compared with case: "pap" counts as AppleTalk, "PAP"
    // does not.
    const Case cases[] = {
        {"lpd://192.0.2.7/queue", "lpd", false},
        {"pap://zone/printer", "pap", true},
        {"PAP://zone/printer", "PAP", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri ? c.uri : "no device URI");
        PrintSession session;
        session.setCurrentPrinter(Printer::create(String::fromUtf8("Sample"),
                                                  c.uri ? Url::parse(c.uri) : nullptr, nullptr));
        const StringRef scheme = CopyPrinterConnectionType(&session);
        // "(none)" stands in for a null on either side, so a missing scheme can be compared as
        // text without dereferencing null.
        EXPECT_EQ(scheme ? scheme->utf8() : "(none)", c.scheme ? c.scheme : "(none)");
        EXPECT_EQ(isAppleTalkPrinterConnection(&session), c.appleTalk);
        EXPECT_EQ(GetCurrentPrinterName(&session)->utf8(), "Sample");
    }
}

TEST(PDESession, SessionWithoutPrinterHasNoNameOrConnection) {
    PrintSession session;
    EXPECT_FALSE(GetCurrentPrinterName(&session));
    EXPECT_FALSE(CopyPrinterConnectionType(&session));
    EXPECT_FALSE(isAppleTalkPrinterConnection(&session));
    // A null session is accepted too and has no printer name.
    EXPECT_FALSE(GetCurrentPrinterName(nullptr));
}

} // namespace
