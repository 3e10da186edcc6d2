/*
 * Wraps the platform's file calls and turns the error number they give back into a one-line
 * message; standard input is read here directly, chunk by chunk, until it ends.
 */
#include "host/place/JobFile.h"

#include "platform/foundation/PropertyList.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool WriteJobFile(const std::string& path, std::string_view job, std::string& error) {
    const int written = platform::writeFileContents(path, job, kJobFileMode);
    if (written != 0) {
        error = "cannot write " + path + ": " + std::strerror(written);
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeInput(const std::string& path, std::string& error) {
    if (!path.empty()) {
        int readError = 0;
        std::optional<std::string> contents = platform::readFileContents(path, &readError);
        if (!contents)
            error = "cannot read " + path + ": " + std::strerror(readError);
        return contents;
    }
    std::string contents;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // A signal broke off the read before any data came, so nothing is lost by trying again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::string("cannot read standard input: ") + std::strerror(errno);
            return std::nullopt;
        }
        // Only zero means the end; a short read, common with pipes, does not. Empty input gives an
        // empty string, not nullopt.
        if (got == 0)
            return contents;
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}
