#include "StandInRecord.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

void Record(const nlohmann::json& event) {
    const char* path = std::getenv("KZO_JOBPROPS_RECORD");
    if (path == nullptr || *path == '\0')
        return;
    // Text from the segment need not be UTF-8; what is not comes out as U+FFFD.
    const std::string line =
        event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}
