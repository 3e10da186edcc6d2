/*
 * Turns a host's setup into the printer-info, print-settings and page-format tickets of a session.
 * The first and last are created here, while the caller's printSettings gains its items in place.
 * Each ticket is filled before it goes to the session, and an unset optional leaves its item out.
 */
#include "platform/printing/HostItems.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"

namespace platform {

void fillHostItems(PrintSession& session, std::string_view hostClient, const HostPrintSetup& setup,
                   const TicketRef& printSettings) {
    auto text = [](const std::string& utf8) { return String::fromUtf8(utf8); };

    auto printerInfo = Ticket::create(std::string(kPrinterInfoTicketKind));
    printerInfo->setString(hostClient, kMakeAndModelItem, text(setup.makeAndModel));
    // An empty path files no item, since the item's presence tells readers that the printer has a
    // PPD.
    if (!setup.compiledPPD.empty())
        printerInfo->setString(hostClient, kCompiledPPDItem, text(setup.compiledPPD));
    session.setTicket(kSessionPrinterInfoTicket, printerInfo);

    // printSettings must not be null when copies, layout or a job name is set, because each is
    // written through it.
    if (setup.copies)
        printSettings->setInt32(hostClient, kCopiesItem, *setup.copies);
    if (setup.layout) {
        printSettings->setInt32(hostClient, kLayoutRowsItem, setup.layout->first);
        printSettings->setInt32(hostClient, kLayoutColumnsItem, setup.layout->second);
    }
    if (setup.jobName)
        printSettings->setString(hostClient, kJobNameItem, text(*setup.jobName));
    session.setTicket(kSessionPrintSettingsTicket, printSettings);

    auto pageFormat = Ticket::create(std::string(kPageFormatTicketKind));
    if (setup.orientation)
        pageFormat->setInt32(hostClient, kOrientationItem, *setup.orientation);
    // A name or a rectangle alone is enough for a nested paper ticket; with neither, the page
    // format carries none.
    if (setup.paperName || setup.paperRect) {
        auto paperInfo = Ticket::create(std::string(kPaperInfoTicketKind));
        if (setup.paperName)
            paperInfo->setString(hostClient, kPaperNameItem, text(*setup.paperName));
        if (const auto& rect = setup.paperRect) {
            auto corners = MutableArray::create();
            // The order is the item's format: top -18, left -18, bottom 774 and right 594 give
            // -18, -18, 774, 594.
            for (double edge : {rect->top, rect->left, rect->bottom, rect->right})
                corners->append(Number::createReal(edge));
            paperInfo->setValue(hostClient, kPaperRectItem, corners);
        }
        pageFormat->setTicket(hostClient, kPaperInfoTicketItem, paperInfo);
    }
    session.setTicket(kSessionPageFormatTicket, pageFormat);
}

} // namespace platform
