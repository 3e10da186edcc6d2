#pragma once

// What the running CUPS server knows about one of its queues: the printer the
// print dialog shows (name, make and model, device). Its PPD: CupsQueuePPD.h.

#include "host/cups/CupsConnection.h"

#include <optional>
#include <string>

struct CupsQueueInfo {
    std::string name;
    std::string makeAndModel; // printer-make-and-model
    std::string deviceUri;    // device-uri
    // Whether the server takes gzip-compressed documents for the queue
    // (compression-supported).
    bool acceptsGzip = false;
};

// The queue's attributes from the server. nullopt, with a one-line reason in
// error, when the server has no such queue or cannot be asked.
std::optional<CupsQueueInfo> ReadCupsQueue(CupsConnection& connection, const std::string& queue,
                                           std::string& error);
