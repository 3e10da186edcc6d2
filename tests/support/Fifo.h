#pragma once

// A FIFO in a folder of the test's own, for the readers that must refuse it at once.
// A thread waits to open its writing end, so that a reader that (wrongly) blocks on
// the open is let through and sees an empty file instead of hanging the test; the
// object lets that thread finish when it goes.

#include "TemporaryFolder.h"

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class Fifo {
public:
    Fifo() : mFolder("kzo-fifo"), mPath(mFolder.File("fifo")) {
        if (::mkfifo(mPath.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed for " + mPath);
        mWriter = std::thread([path = mPath] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~Fifo() {
        // A reader of our own lets a writer still waiting on its open through.
        const int reader = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        mWriter.join();
        if (reader >= 0)
            ::close(reader);
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::string& Path() const { return mPath; }

private:
    TemporaryFolder mFolder;
    std::string mPath;
    std::thread mWriter;
};
