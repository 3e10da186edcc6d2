/*
 * Reads tickets and printer details out of a print session. The printer helpers answer null or
 * false when something is missing, while MyGetTicket reports a status.
 * isAppleTalkPrinterConnection relies on CopyPrinterConnectionType for all its checks.
 */
#include "pde/PDESession.h"

#include "platform/foundation/Number.h"
#include "platform/foundation/Url.h"
#include "platform/printing/PrintStatus.h"

int32_t MyGetTicket(const platform::PrintSession* session, std::string_view key,
                    platform::TicketRef& out) {
    out = nullptr;
    if (session == nullptr)
        return platform::kBadParameter;
    platform::ValueRef value;
    const int32_t status = session->getData(key, value);
    if (status != 0)
        return status;
    // The session holds a ticket as an integer reference, so a real number is refused rather than
    // cut down to one.
    const auto number = platform::as<platform::Number>(value);
    if (!number || number->isReal())
        return kPDEWrongSessionItem;
    // A number of the right kind can still name no living ticket. out is set only after this test,
    // so it stays null on each failure.
    platform::TicketRef ticket = platform::ticketFromReference(number->int32());
    if (!ticket)
        return kPDEWrongSessionItem;
    out = std::move(ticket);
    return 0;
}

platform::StringRef GetCurrentPrinterName(const platform::PrintSession* session) {
    if (session == nullptr)
        return nullptr;
    platform::PrinterRef printer;
    if (session->getCurrentPrinter(printer) != 0 || !printer)
        return nullptr;
    return printer->name();
}

platform::StringRef CopyPrinterConnectionType(const platform::PrintSession* session) {
    if (session == nullptr)
        return nullptr;
    platform::PrinterRef printer;
    if (session->getCurrentPrinter(printer) != 0 || !printer)
        return nullptr;
    platform::UrlRef uri;
    // A URI without a scheme counts as unknown and answers null, not an empty string.
    if (printer->copyDeviceUri(uri) != 0 || !uri || uri->scheme().empty())
        return nullptr;
    return platform::String::fromUtf8(uri->scheme());
}

bool isAppleTalkPrinterConnection(const platform::PrintSession* session) {
    const platform::StringRef scheme = CopyPrinterConnectionType(session);
    return scheme && scheme->utf8() == "pap";
}
