#pragma once

// A CUPS queue's PPD, as the running server has it.

#include "host/cups/CupsConnection.h"

#include <memory>
#include <string>

// The queue's PPD, fetched from the server the connection reaches (its
// /printers/QUEUE.ppd) into a new temporary file of mode 0600, which the object
// removes when it goes.
class CupsQueuePPD {
public:
    // Null, with a one-line reason in error, when the queue has no PPD on the
    // server or it cannot be fetched.
    static std::unique_ptr<CupsQueuePPD> Fetch(CupsConnection& connection, const std::string& queue,
                                               std::string& error);

    ~CupsQueuePPD();
    CupsQueuePPD(const CupsQueuePPD&) = delete;
    CupsQueuePPD& operator=(const CupsQueuePPD&) = delete;

    const std::string& Path() const { return mPath; }

private:
    explicit CupsQueuePPD(std::string path) : mPath(std::move(path)) {}

    std::string mPath;
};
