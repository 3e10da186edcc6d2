/*
 * Stores a print session's data items and turns tickets and shared arrays into 32-bit numbers and
 * back. Two handle tables, one for tickets and one for arrays, do the translation and are shared
 * by all sessions. Filing an object puts its number and an owning pointer in the same entry, and
 * ticket() goes back from the number through the table to the object.
 */
#include "platform/printing/PrintSession.h"

#include "platform/foundation/Number.h"
#include "platform/printing/HandleRegistry.h"
#include "platform/printing/PrintStatus.h"

namespace platform {

namespace {

// One table per kind of object, shared by everything that links this library.
HandleRegistry<Ticket>& ticketHandles() {
    static HandleRegistry<Ticket> registry;
    return registry;
}

HandleRegistry<MutableArray>& arrayHandles() {
    static HandleRegistry<MutableArray> registry;
    return registry;
}

} // namespace

int32_t ticketReference(const TicketRef& ticket) {
    return ticketHandles().handleFor(ticket);
}

TicketRef ticketFromReference(int32_t reference) {
    return ticketHandles().find(reference);
}

int32_t arrayReference(const MutableArrayRef& array) {
    return arrayHandles().handleFor(array);
}

MutableArrayRef arrayFromReference(int32_t reference) {
    return arrayHandles().find(reference);
}

int32_t PrintSession::getData(std::string_view key, ValueRef& out) const {
    auto it = mData.find(key);
    if (it == mData.end()) {
        return kPrintItemNotFound;
    }
    out = it->second.value;
    return kPrintNoError;
}

void PrintSession::setData(std::string_view key, ValueRef value) {
    if (!value) {
        if (auto it = mData.find(key); it != mData.end()) {
            mData.erase(it);
        }
        return;
    }
    // The whole entry is replaced, so a ticket or array kept by the previous item is released
    // here. A reference number stored this way is a plain value and keeps no object alive.
    mData.insert_or_assign(std::string(key), Entry{std::move(value), nullptr});
}

void PrintSession::setTicket(std::string_view key, TicketRef ticket) {
    if (!ticket) {
        setData(key, nullptr);
        return;
    }
    // The reference must be taken before the ticket is moved into the entry below; a moved-from
    // pointer is null and would give 0.
    ValueRef number = Number::createInt32(ticketReference(ticket));
    mData.insert_or_assign(std::string(key), Entry{std::move(number), std::move(ticket)});
}

TicketRef PrintSession::ticket(std::string_view key) const {
    ValueRef value;
    if (getData(key, value) != kPrintNoError) {
        return nullptr;
    }
    auto number = as<Number>(value);
    // A real number is refused rather than cut down to an integer that might match some ticket's
    // handle.
    return number && !number->isReal() ? ticketFromReference(number->int32()) : nullptr;
}

void PrintSession::setArray(std::string_view key, MutableArrayRef array) {
    if (!array) {
        setData(key, nullptr);
        return;
    }
    ValueRef number = Number::createInt32(arrayReference(array));
    mData.insert_or_assign(std::string(key), Entry{std::move(number), std::move(array)});
}

int32_t PrintSession::getCurrentPrinter(PrinterRef& out) const {
    if (!mPrinter) {
        return kPrintNoPrinter;
    }
    out = mPrinter;
    return kPrintNoError;
}

} // namespace platform
