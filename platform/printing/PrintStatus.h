#pragma once

#include "platform/foundation/HostStatus.h"

#include <cstdint>

namespace platform {

// Statuses of the print system's session, printer and ticket calls. 0 is success;
// a bad argument (null key, null value) is kBadParameter (HostStatus.h).
inline constexpr int32_t kPrintNoError = 0;
// The session or ticket holds no item under the key asked.
inline constexpr int32_t kPrintItemNotFound = -30875;
// An item exists but is not of the kind asked for.
inline constexpr int32_t kPrintWrongItemType = -30889;
// No ticket to work on.
inline constexpr int32_t kPrintNoTicket = -30891;
// The item is locked and keeps its value.
inline constexpr int32_t kPrintItemLocked = -30899;
// The session has no current printer, or the printer lacks the thing asked for.
inline constexpr int32_t kPrintNoPrinter = -30877;
// A ticket file that is a property list but not a ticket.
inline constexpr int32_t kPrintMalformedTicket = -30876;

} // namespace platform
