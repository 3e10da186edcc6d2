#pragma once

// An IPP request or response of the CUPS library, owned, and the URI that names a
// queue in requests.

#include <cups/ipp.h>

#include <memory>
#include <string>

struct IppDeleter {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// "ipp://localhost/printers/QUEUE", the printer URI of a queue on the server a
// request goes to; queue must be a queue name (IsCupsQueueName).
std::string CupsPrinterUri(const std::string& queue);
