#pragma once

// A print session: the data items a print dialog shares with its extensions, by
// key, and the printer the dialog prints to. Tickets and shared arrays travel
// through data items as numbers holding a 32-bit reference (a handle, see
// HandleRegistry.h); the session keeps every object it hands out a reference for
// alive as long as it holds the item.

#include "platform/foundation/Array.h"
#include "platform/foundation/Value.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Ticket.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Session data keys under which the dialog files its tickets.
inline constexpr std::string_view kSessionPrintSettingsTicket = "PMPrintSettingsTicket";
inline constexpr std::string_view kSessionPrinterInfoTicket = "PMPrinterInfoTicket";
inline constexpr std::string_view kSessionPageFormatTicket = "PMPageFormatTicket";

class PrintSession;
using PrintSessionRef = std::shared_ptr<PrintSession>;

class PrintSession {
public:
    PrintSession() = default;
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    static PrintSessionRef create() { return std::make_shared<PrintSession>(); }

    // The data item under key: 0 and out set, or kPrintItemNotFound.
    int32_t getData(std::string_view key, ValueRef& out) const;

    // Stores a data item; a null value removes it (and releases what it kept).
    void setData(std::string_view key, ValueRef value);

    // Files a ticket under key: the item is a 32-bit number holding the ticket's
    // reference, and the session keeps the ticket alive while the item stays.
    void setTicket(std::string_view key, TicketRef ticket);

    // The ticket filed under key, or null when the item is missing, not a number,
    // or does not stand for a living ticket.
    TicketRef ticket(std::string_view key) const;

    // Files a shared mutable array (such as a list other components append to)
    // under key, as setTicket does for tickets.
    void setArray(std::string_view key, MutableArrayRef array);

    // The current printer: 0 and out set, or kPrintNoPrinter when there is none.
    int32_t getCurrentPrinter(PrinterRef& out) const;
    void setCurrentPrinter(PrinterRef printer) { mPrinter = std::move(printer); }

private:
    struct Entry {
        ValueRef value;
        std::shared_ptr<void> kept; // the object a reference item stands for
    };

    std::map<std::string, Entry, std::less<>> mData;
    PrinterRef mPrinter;
};

// The 32-bit reference of a ticket (registering it on first use); 0 for null.
int32_t ticketReference(const TicketRef& ticket);

// The ticket a reference stands for; null when the number is unknown or the
// ticket is gone.
TicketRef ticketFromReference(int32_t reference);

// The same for shared mutable arrays.
int32_t arrayReference(const MutableArrayRef& array);
MutableArrayRef arrayFromReference(int32_t reference);

} // namespace platform
