/*
 * Finds a ticket through a number kept in the print session, then reads and writes that ticket's
 * items. UseSessionTicket joins the two halves: it fetches the number with the integer Get, turns
 * it into a ticket and keeps it in mTicket, on which the string, dictionary and integer accessors
 * then work. The derived constructors run after the base one has already looked up the
 * print-settings ticket, and repeat the lookup under their own key.
 */
#include "pde/JobTicket.h"

#include "platform/foundation/Number.h"
#include "platform/printing/PrintStatus.h"

JobTicket::JobTicket(platform::PrintSession* session) : mSession(session), mValid(session) {
    if (session) {
        UseSessionTicket(kPMPrintSettingsTicket);
        // A session without print settings is acceptable here, so the status of that lookup is
        // dropped.
        mLastStatus = 0;
    }
}

JobTicket::~JobTicket() = default;

int32_t JobTicket::UseSessionTicket(std::string_view key) {
    // Cleared before the lookup, so that a failed one leaves no ticket. Otherwise a
    // PrinterInfoTicket would keep the print-settings ticket its base constructor found.
    mTicket = nullptr;
    int32_t reference = 0;
    if (Get(key, reference) != 0) {
        return mLastStatus;
    }
    mTicket = platform::ticketFromReference(reference);
    if (!mTicket) {
        mLastStatus = kJobTicketNoSessionItem;
    }
    return mLastStatus;
}

int32_t JobTicket::Get(std::string_view key, int32_t& out) {
    platform::ValueRef value;
    mLastStatus = mSession ? mSession->getData(key, value) : kJobTicketNoSessionItem;
    if (mLastStatus != 0) {
        mLastStatus = kJobTicketNoSessionItem;
        return mLastStatus;
    }
    auto number = platform::as<platform::Number>(value);
    // A real number is refused as well, since a reference has to be a whole number.
    if (!number || number->isReal()) {
        mLastStatus = kJobTicketWrongSessionItem;
        return mLastStatus;
    }
    out = number->int32();
    // Here out has already been overwritten with 0, whereas the earlier failures leave the
    // caller's value untouched.
    if (out == 0) {
        mLastStatus = kJobTicketNoSessionItem;
    }
    return mLastStatus;
}

int32_t JobTicket::Get(std::string_view key, platform::StringRef& out) {
    out = nullptr;
    if (!mTicket) {
        mLastStatus = 0;
        return kJobTicketNoTicket;
    }
    mLastStatus = mTicket->getString(key, out);
    return mLastStatus;
}

int32_t JobTicket::Get(std::string_view key, platform::DictionaryRef& out) {
    out = nullptr;
    if (!mTicket) {
        mLastStatus = 0;
        return kJobTicketNoTicket;
    }
    mLastStatus = mTicket->getDictionary(key, out);
    return mLastStatus;
}

int32_t JobTicket::GetInt(std::string_view key, int32_t& out) {
    out = 0;
    if (!mTicket) {
        mLastStatus = 0;
        return kJobTicketNoTicket;
    }
    mLastStatus = mTicket->getInt32(key, out);
    return mLastStatus;
}

int32_t JobTicket::Set(std::string_view client, std::string_view key, platform::StringRef value,
                       bool locked) {
    if (!mTicket) {
        return kJobTicketNoTicket;
    }
    mLastStatus = mTicket->setString(client, key, std::move(value), locked);
    return mLastStatus;
}

int32_t JobTicket::Set(std::string_view client, std::string_view key, platform::DictionaryRef value,
                       bool locked) {
    if (!mTicket) {
        return kJobTicketNoTicket;
    }
    mLastStatus = mTicket->setDictionary(client, key, std::move(value), locked);
    return mLastStatus;
}

int32_t JobTicket::Set(std::string_view client, std::string_view key, int32_t value, bool locked) {
    if (!mTicket) {
        return kJobTicketNoTicket;
    }
    mLastStatus = mTicket->setInt32(client, key, value, locked);
    return mLastStatus;
}

PrinterInfoTicket::PrinterInfoTicket(platform::PrintSession* session) : JobTicket(session) {
    mValid = session && UseSessionTicket(kPMPrinterInfoTicket) == 0 && mTicket;
}

platform::StringRef PrinterInfoTicket::GetPrinterMakeAndModel() {
    if (!mTicket) {
        return nullptr;
    }
    const platform::Ticket::Item* item = nullptr;
    // The outcome goes to mInfoStatus, so GetLastStatus still tells how the ticket lookup went.
    mInfoStatus = mTicket->getItem(kMakeAndModelKey, &item);
    if (mInfoStatus != 0) {
        return nullptr;
    }
    auto name = platform::as<platform::String>(item->value);
    if (!name) {
        mInfoStatus = platform::kPrintWrongItemType;
    }
    return name;
}

PrintSettingsTicket::PrintSettingsTicket(platform::PrintSession* session) : JobTicket(session) {
    mValid = session && UseSessionTicket(kPMPrintSettingsTicket) == 0 && mTicket;
}
