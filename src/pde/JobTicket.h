#pragma once

// Wrappers over the print session's tickets. Each is a short-lived local object:
// made for one host call, used, destroyed. None throws; each keeps the status of
// its last ticket call for the caller to read.

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/PrintStatus.h"
#include "platform/printing/Ticket.h"

#include <cstdint>
#include <string_view>

// The session holds no item (or a zero value) under the key asked.
inline constexpr int32_t kJobTicketNoSessionItem = platform::kPrintItemNotFound;
// The session item is not a number.
inline constexpr int32_t kJobTicketWrongSessionItem = platform::kPrintWrongItemType;
// The wrapper has no ticket.
inline constexpr int32_t kJobTicketNoTicket = platform::kPrintNoTicket;

// Session data keys of the three tickets.
inline constexpr std::string_view kPMPrintSettingsTicket = "PMPrintSettingsTicket";
inline constexpr std::string_view kPMPrinterInfoTicket = "PMPrinterInfoTicket";
inline constexpr std::string_view kPMPageFormatTicket = "PMPageFormatTicket";

// The session and, when the session holds one, its print-settings ticket.
class JobTicket {
public:
    // Valid whenever session is not null, whether or not it holds a ticket.
    explicit JobTicket(platform::PrintSession* session);
    virtual ~JobTicket();

    JobTicket(const JobTicket&) = delete;
    JobTicket& operator=(const JobTicket&) = delete;

    // The session's data item under key as a 32-bit integer. A missing item or a
    // value of 0 answers kJobTicketNoSessionItem, an item that is not a number
    // kJobTicketWrongSessionItem. Answers the last status.
    int32_t Get(std::string_view key, int32_t& out);

    // The ticket's item under key. out = null first; without a ticket answers
    // kJobTicketNoTicket (last status 0); otherwise the ticket's status, which is
    // also the last status.
    int32_t Get(std::string_view key, platform::StringRef& out);
    int32_t Get(std::string_view key, platform::DictionaryRef& out);

    // The ticket's integer item under key; out = 0 first, otherwise as Get.
    int32_t GetInt(std::string_view key, int32_t& out);

    // Stores an item in the ticket under key for client. Without a ticket answers
    // kJobTicketNoTicket; otherwise the ticket's status, also the last status.
    int32_t Set(std::string_view client, std::string_view key, platform::StringRef value,
                bool locked = false);
    int32_t Set(std::string_view client, std::string_view key, platform::DictionaryRef value,
                bool locked = false);
    int32_t Set(std::string_view client, std::string_view key, int32_t value, bool locked = false);

    platform::PrintSession* GetSession() const { return mSession; }
    platform::Ticket* GetTicket() const { return mTicket.get(); }
    int32_t GetLastStatus() const { return mLastStatus; }
    bool IsValid() const { return mValid; }

protected:
    // The ticket the session item under key refers to: sets mTicket and answers
    // the status of Get (kJobTicketNoSessionItem also when the reference no longer
    // stands for a ticket).
    int32_t UseSessionTicket(std::string_view key);

    platform::PrintSession* mSession = nullptr;
    platform::TicketRef mTicket;
    int32_t mLastStatus = 0;
    bool mValid = false;
};

// The session's printer-info ticket.
class PrinterInfoTicket : public JobTicket {
public:
    static constexpr std::string_view kMakeAndModelKey =
        "com.apple.print.PrinterInfo.PMMakeAndModelName";

    // Valid only when the session holds a printer-info ticket.
    explicit PrinterInfoTicket(platform::PrintSession* session);

    // The printer's make and model; null without a ticket or when the item is
    // missing or not a string (the status is kept in GetInfoStatus).
    platform::StringRef GetPrinterMakeAndModel();

    int32_t GetInfoStatus() const { return mInfoStatus; }

private:
    int32_t mInfoStatus = 0;
};

// The session's print-settings ticket.
class PrintSettingsTicket : public JobTicket {
public:
    // Valid only when the session holds a print-settings ticket.
    explicit PrintSettingsTicket(platform::PrintSession* session);
};
