/*
 * Downloads a queue's PPD into a temporary file whose lifetime is that of the returned object.
 * Fetch checks the name, makes the file, hands its path to the object and only then asks the
 * server, so that each later return leaves the cleanup to the destructor.
 */
#include "host/cups/CupsQueuePPD.h"

#include "host/cups/CupsQueueName.h"

#include <cups/cups.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

std::unique_ptr<CupsQueuePPD> CupsQueuePPD::Fetch(CupsConnection& connection,
                                                  const std::string& queue, std::string& error) {
    if (!IsCupsQueueName(queue)) {
        error = "'" + queue + "' is not a CUPS queue name";
        return nullptr;
    }
    std::string path = (std::filesystem::temp_directory_path() / "kzo-queue-XXXXXX.ppd").string();
    // The 4 is the length of ".ppd", which follows the X's that mkostemps replaces in path;
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a file for the PPD of the queue " + queue;
        return nullptr;
    }
    // Owned from here, so the file goes also when the fetch fails.
    std::unique_ptr<CupsQueuePPD> ppd(new CupsQueuePPD(path));
    const std::string resource = "/printers/" + queue + ".ppd";
    const http_status_t status = cupsGetFd(connection.Http(), resource.c_str(), fd);
    ::close(fd);
    if (status != HTTP_STATUS_OK) {
        error = status == HTTP_STATUS_NOT_FOUND
                    ? "the queue " + queue + " has no PPD on the CUPS server " + connection.Server()
                    : "cannot fetch the PPD of the queue " + queue + " from the CUPS server " +
                          connection.Server() + ": " + httpStatus(status);
        return nullptr;
    }
    return ppd;
}

CupsQueuePPD::~CupsQueuePPD() {
    ::unlink(mPath.c_str());
}
