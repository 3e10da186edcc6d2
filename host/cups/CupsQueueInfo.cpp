/*
 * Asks the CUPS server for four attributes of one queue and copies the answer into a
 * CupsQueueInfo. The name is checked first, because it becomes part of the printer URI that the
 * request carries. The request then goes over the caller's connection, and a refused name or a
 * failed request ends in nullopt with a reason in error.
 */
#include "host/cups/CupsQueueInfo.h"

#include "host/cups/CupsQueueName.h"
#include "host/cups/IppMessage.h"

#include <cups/cups.h>

std::optional<CupsQueueInfo> ReadCupsQueue(CupsConnection& connection, const std::string& queue,
                                           std::string& error) {
    if (!IsCupsQueueName(queue)) {
        error = "'" + queue + "' is not a CUPS queue name";
        return std::nullopt;
    }
    static const char* const kWanted[] = {"printer-name", "printer-make-and-model", "device-uri",
                                          "compression-supported"};
    IppMessage request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 CupsPrinterUri(queue).c_str());
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    // cupsDoRequest frees the request whatever the outcome, so ownership is released to it; the
    // response is ours to delete.
    IppMessage response(cupsDoRequest(connection.Http(), request.release(), "/"));
    // The statuses up to this one are IPP's successful ones, so an answer with ignored or
    // conflicting attributes still counts.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        error = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                    ? "the CUPS server " + connection.Server() + " has no queue " + queue
                    : "cannot read the queue " + queue + " from the CUPS server " +
                          connection.Server() + ": " + cupsLastErrorString();
        return std::nullopt;
    }
    auto text = [&](const char* name) -> std::string {
        // IPP_TAG_ZERO matches a value of any type, so one lambda serves names, texts and URIs.
        ipp_attribute_t* attribute = ippFindAttribute(response.get(), name, IPP_TAG_ZERO);
        const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
        return value ? value : "";
    };
    CupsQueueInfo info;
    info.name = text("printer-name");
    if (info.name.empty())
        info.name = queue;
    info.makeAndModel = text("printer-make-and-model");
    info.deviceUri = text("device-uri");
    ipp_attribute_t* compression =
        ippFindAttribute(response.get(), "compression-supported", IPP_TAG_KEYWORD);
    info.acceptsGzip = compression && ippContainsString(compression, "gzip");
    return info;
}
