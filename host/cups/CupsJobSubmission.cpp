/*
 * Sends a finished job to a queue as a single raw document and polls the server until the job
 * ends. SubmitRawJob creates the job, starts its document, streams the bytes either plainly or
 * through GzipStream, and then reads the server's answer; a failure after creation cancels the
 * job. The id it returns is what WaitForCupsJob takes. All requests share one connection, so each
 * exchange has to be completed before the next begins.
 */
#include "host/cups/CupsJobSubmission.h"

#include "host/cups/CupsQueueName.h"
#include "host/cups/GzipStream.h"
#include "host/cups/IppMessage.h"

#include <cups/cups.h>

#include <thread>

namespace {

// The size of the pieces a document is sent in.
constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr std::chrono::milliseconds kPollInterval(100);

// Sends 150,000 bytes as two pieces of 65,536 and one of 18,928. Empty input succeeds without a
// write, and any status other than "continue" stops the sending.
bool writeRequestData(http_t* http, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kWriteChunk);
        if (cupsWriteRequestData(http, bytes.data(), piece) != HTTP_STATUS_CONTINUE)
            return false;
        bytes.remove_prefix(piece);
    }
    return true;
}

// Starts the job's one document: a Send-Document request for a raw document,
// gzip-compressed when asked. The library's own cupsStartDocument names no
// compression, so the compressed request is made here.
http_status_t startDocument(http_t* http, const std::string& queue, int jobId,
                            const std::string& title, bool gzip) {
    if (!gzip)
        return cupsStartDocument(http, queue.c_str(), jobId, title.c_str(), CUPS_FORMAT_RAW, 1);
    ipp_t* request = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 CupsPrinterUri(queue).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (!title.empty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                     title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_RAW);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "compression", nullptr, "gzip");
    // Tells the server that no further document follows, so it need not keep the job open for
    // more.
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const std::string resource = "/printers/" + queue;
    // The compressed size is not known yet, so the body goes out with variable length, in chunks.
    const http_status_t status =
        cupsSendRequest(http, request, resource.c_str(), CUPS_LENGTH_VARIABLE);
    // cupsSendRequest leaves the request with its caller, unlike cupsDoRequest, which frees it.
    ippDelete(request);
    return status;
}

} // namespace

std::optional<int> SubmitRawJob(CupsConnection& connection, const CupsQueueInfo& queue,
                                const CupsJobRequest& request, std::string_view job,
                                std::string& error) {
    // Checked before anything is created on the server, because the name becomes part of the
    // printer URI and the resource path.
    if (!IsCupsQueueName(queue.name)) {
        error = "'" + queue.name + "' is not a CUPS queue name";
        return std::nullopt;
    }
    http_t* http = connection.Http();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    // cupsAddOption may move the array and returns the new count, so both are carried from call to
    // call.
    for (const auto& [name, value] : request.options)
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &options);
    const int jobId =
        cupsCreateJob(http, queue.name.c_str(), request.title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    // Zero means that no job exists, so there is nothing to cancel on this path.
    if (jobId == 0) {
        error = "the CUPS server " + connection.Server() + " did not create a job on " +
                queue.name + ": " + cupsLastErrorString();
        return std::nullopt;
    }

    bool sent = startDocument(http, queue.name, jobId, request.title, queue.acceptsGzip) ==
                HTTP_STATUS_CONTINUE;
    if (sent) {
        // Must follow the same flag as startDocument, which has already told the server whether
        // the data is compressed.
        if (queue.acceptsGzip) {
            GzipStream gzip(
                [http](std::string_view piece) { return writeRequestData(http, piece); });
            // Finish is reached only if every earlier piece was taken.
            sent = gzip.Write(job) && gzip.Finish();
        } else {
            sent = writeRequestData(http, job);
        }
        // The answer is read also after a failed write, so that the connection
        // stays usable for the cancel.
        sent = cupsFinishDocument(http, queue.name.c_str()) <= IPP_STATUS_OK_CONFLICTING && sent;
    }
    if (!sent) {
        // The message is put together before the cancel, whose own request would replace the
        // library's last error.
        error = "the CUPS server " + connection.Server() + " did not take job " +
                std::to_string(jobId) + " on " + queue.name + ": " + cupsLastErrorString();
        cupsCancelJob2(http, queue.name.c_str(), jobId, 0);
        return std::nullopt;
    }
    return jobId;
}

std::optional<CupsJobEnd> WaitForCupsJob(CupsConnection& connection, int jobId,
                                         std::chrono::milliseconds timeout, std::string& error) {
    static const char* const kWanted[] = {"job-state"};
    // A steady clock keeps the deadline right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", jobId);
    for (;;) {
        IppMessage request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1,
                      nullptr, kWanted);
        // cupsDoRequest frees the request, so ownership is released here to avoid freeing it
        // twice.
        IppMessage response(cupsDoRequest(connection.Http(), request.release(), "/"));
        ipp_attribute_t* state =
            response ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM) : nullptr;
        if (!state) {
            error = "the CUPS server " + connection.Server() + " cannot tell the state of job " +
                    std::to_string(jobId) + ": " + cupsLastErrorString();
            return std::nullopt;
        }
        // Only these three states end the wait; a pending, held, processing or stopped job is
        // asked about again.
        switch (static_cast<ipp_jstate_t>(ippGetInteger(state, 0))) {
        case IPP_JSTATE_COMPLETED:
            return CupsJobEnd::kCompleted;
        case IPP_JSTATE_CANCELED:
            return CupsJobEnd::kCanceled;
        case IPP_JSTATE_ABORTED:
            return CupsJobEnd::kAborted;
        default:
            break;
        }
        // Tested after the query, so a timeout of zero still asks once. With 250 ms and quick
        // answers, the queries fall at about 0, 100, 200 and 300 ms, and the last one gives up.
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "job " + std::to_string(jobId) + " has not ended after " +
                    std::to_string(timeout.count()) + " ms";
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}
