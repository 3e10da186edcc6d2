/*
 * Turns a server setting into a host and port, opens an HTTP connection to it with the client's
 * encryption setting, and closes it when the owning object is destroyed.
 */
#include "host/cups/CupsConnection.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// How long a connection may take to open.
constexpr int kConnectTimeoutMs = 30000;

} // namespace

std::unique_ptr<CupsConnection> CupsConnection::Open(const std::string& server,
                                                     std::string& error) {
    std::string host = server.empty() ? cupsServer() : server;
    int port = ippPort();
    // A local socket path has no port; a host may name one.
    if (!host.empty() && host.front() != '/') {
        const std::size_t colon = host.rfind(':');
        // Both searches agree only on a single colon, so an IPv6 address such as "::1" stays whole
        // and keeps the default port.
        if (colon != std::string::npos && host.find(':') == colon) {
            char* end = nullptr;
            const long named = std::strtol(host.c_str() + colon + 1, &end, 10);
            if (*end == '\0' && named > 0 && named < 65536) {
                port = static_cast<int>(named);
                host.erase(colon);
            }
        }
    }
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (!http) {
        error = "cannot connect to the CUPS server " + host + ": " +
                (errno != 0 ? std::strerror(errno) : "no such server");
        return nullptr;
    }
    return std::unique_ptr<CupsConnection>(new CupsConnection(http, host));
}

CupsConnection::~CupsConnection() {
    httpClose(mHttp);
}
