/*
 * Finds a network address for the current printer by going from the session to the printer and on
 * to its device URI. The host counts only when the scheme passes the network test; each step that
 * fails ends in null.
 */
#include "connect/DeviceUriAddress.h"

#include "platform/foundation/Url.h"
#include "platform/printing/Printer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Entries must be in lower case, since the scheme is lowered before it is compared: "IPP" is
// looked up as "ipp".
constexpr std::string_view kNetworkSchemes[] = {"lpd", "socket", "ipp", "ipps", "http", "https"};

} // namespace

bool isNetworkDeviceUriScheme(std::string_view scheme) {
    std::string lower(scheme);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kNetworkSchemes), std::end(kNetworkSchemes), lower) !=
           std::end(kNetworkSchemes);
}

platform::StringRef CopyDeviceUriHostAddress(const platform::PrintSession* session) {
    if (session == nullptr) {
        return nullptr;
    }
    platform::PrinterRef printer;
    if (session->getCurrentPrinter(printer) != 0 || !printer) {
        return nullptr;
    }
    platform::UrlRef uri;
    if (printer->copyDeviceUri(uri) != 0 || !uri || uri->host().empty() ||
        !isNetworkDeviceUriScheme(uri->scheme())) {
        return nullptr;
    }
    return platform::String::fromUtf8(uri->host());
}
