#pragma once

// A connection to a CUPS server: the queues the printer side reads and the jobs
// it submits go through it.
//
// Start at CupsConnection.h; CupsQueueInfo.h reads a queue's printer, its PPD and
// device; CupsJobSubmission.h submits a finished job and follows it.

#include <memory>
#include <string>

typedef struct _http_s http_t;

class CupsConnection {
public:
    // Connects to server: a host name, "host:port", or the path of the server's
    // local socket ("/run/cups/cups.sock"). An empty server means the one the
    // CUPS client settings name (CUPS_SERVER, client.conf, else the local one).
    // Null, with a one-line reason in error, when the server cannot be reached.
    static std::unique_ptr<CupsConnection> Open(const std::string& server, std::string& error);

    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // The connection, for the CUPS library's calls; owned by this object.
    http_t* Http() const { return mHttp; }
    // The server as connected to, for messages.
    const std::string& Server() const { return mServer; }

private:
    CupsConnection(http_t* http, std::string server) : mHttp(http), mServer(std::move(server)) {}

    http_t* mHttp;
    std::string mServer;
};
