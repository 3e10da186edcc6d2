/*
 * Builds a queue's printer URI, percent-encoding the name where needed and using the library's
 * port.
 */
#include "host/cups/IppMessage.h"

#include <cups/http.h>

std::string CupsPrinterUri(const std::string& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    return uri;
}
