#pragma once

// Submitting a finished job to a CUPS queue, and following it to its end.
//
// The job goes as one raw document (CUPS_FORMAT_RAW): the server runs none of its
// PostScript filters, which would emit the PPD's defaults again, so the printer
// gets exactly the bytes given. When the queue takes gzip, the document travels
// compressed and the server's decompressing filter hands the same bytes on; an
// uncompressed raw document would reach no device at all on a queue that prints
// to a file, because the server copies a raw document only through a filter.

#include "host/cups/CupsConnection.h"
#include "host/cups/CupsQueueInfo.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The end a job came to on the server.
enum class CupsJobEnd { kCompleted, kCanceled, kAborted };

struct CupsJobRequest {
    std::string title; // the job's name on the server
    // Job attributes as for lp -o NAME=VALUE; none are needed for a placed job.
    std::vector<std::pair<std::string, std::string>> options;
};

// Creates a job on queue and sends job as its only document. Answers the job's id,
// or nullopt with a one-line reason in error; a job that was created but could not
// be sent whole is cancelled.
std::optional<int> SubmitRawJob(CupsConnection& connection, const CupsQueueInfo& queue,
                                const CupsJobRequest& request, std::string_view job,
                                std::string& error);

// Waits until the job has ended, asking the server every tenth of a second.
// nullopt, with a one-line reason in error, when it has not ended within timeout
// or the server cannot tell.
std::optional<CupsJobEnd> WaitForCupsJob(CupsConnection& connection, int jobId,
                                         std::chrono::milliseconds timeout, std::string& error);
