#pragma once

// The print session's current printer and tickets, as the job data asks for them.

#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/PrintStatus.h"
#include "platform/printing/Ticket.h"

#include <cstdint>
#include <string_view>

// The session item under key is not a number standing for a ticket.
inline constexpr int32_t kPDEWrongSessionItem = platform::kPrintWrongItemType;

// The ticket filed in the session under key. out = null first; the session's
// status when it holds no item; kPDEWrongSessionItem when the item is not a
// 32-bit number or names no living ticket; else 0 and out set.
int32_t MyGetTicket(const platform::PrintSession* session, std::string_view key,
                    platform::TicketRef& out);

// The name of the session's current printer; null without a session, a current
// printer or a name.
platform::StringRef GetCurrentPrinterName(const platform::PrintSession* session);

// The scheme of the current printer's device URI ("lpd", "socket", ...); null when
// there is no printer, no device URI or no scheme.
platform::StringRef CopyPrinterConnectionType(const platform::PrintSession* session);

// True when the current printer is reached over the "pap" scheme (compared
// exactly); false when the connection type is unknown.
bool isAppleTalkPrinterConnection(const platform::PrintSession* session);
