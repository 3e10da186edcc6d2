/*
 * Reads and writes one file through a descriptor that outlives the logical stream. mFd is the file
 * held, while mDataForkOpen says whether callers may use it; closeDataFork clears only the flag,
 * and ReleaseFile really closes. openDataFork therefore either rewinds the held descriptor or
 * opens the path anew, and must succeed before reads or writes are accepted.
 */
#include "storage/FileMac.h"

#include "platform/foundation/PropertyList.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failed call that left errno at 0 is reported as EIO, so that a failure never looks like status
// 0.
int16_t errnoStatus() {
    return static_cast<int16_t>(errno ? errno : EIO);
}

// Current and read-write permission both end in O_RDWR, so switching between them still reuses the
// held file. No O_CREAT or O_TRUNC is given: opening needs an existing file and keeps its bytes.
int openFlagsFor(int8_t permission) {
    switch (permission) {
    case FileMac::kReadPermission:
        return O_RDONLY;
    case FileMac::kWritePermission:
        return O_WRONLY;
    default:
        return O_RDWR;
    }
}

} // namespace

FileMac::FileMac() = default;

FileMac::FileMac(const char* directory, const char* name) {
    if (name && *name) {
        mLocation.directory = directory && *directory ? directory : ".";
        mLocation.name = name;
        mLocationSet = true;
    }
}

FileMac::FileMac(const FileLocation& location)
    : mLocation(location), mLocationSet(location.IsSet()) {}

FileMac::~FileMac() {
    // Within a destructor this virtual call reaches FileMac's own version, not an override.
    if (mDataForkOpen) {
        closeDataFork();
    }
    ReleaseFile();
}

void FileMac::getFileInfo(FileLocation& location) const {
    location = mLocation;
}

void FileMac::getFileInfo(std::string& directory, std::string& name) const {
    directory = mLocation.directory;
    name = mLocation.name;
}

void FileMac::getFileInfo(std::string& path) const {
    path = mLocation.Path();
}

void FileMac::getFileName(std::string& name) const {
    name = mLocation.name;
}

// Asks about the path, not the held descriptor, so it can be false while a removed file is still
// readable here. stat follows links, so a dangling link counts as missing.
bool FileMac::exists() const {
    struct stat info;
    return mLocationSet && ::stat(mLocation.Path().c_str(), &info) == 0;
}

int16_t FileMac::openDataFork(int8_t permission) {
    if (!mLocationSet) {
        mStatus = platform::kBadParameter;
        return mStatus;
    }
    // A stream already open stays as it is: the position is not rewound and a different permission
    // is not applied.
    if (mDataForkOpen) {
        mStatus = 0;
        return mStatus;
    }
    int flags = openFlagsFor(permission);
    // Other access needs a new open by path, which may find a different file from the one held.
    if (mFd >= 0 && flags == mOpenFlags) {
        // Reopen the file held since the first open, at its start.
        if (::lseek(mFd, 0, SEEK_SET) < 0) {
            mStatus = errnoStatus();
            return mStatus;
        }
    } else {
        // Without O_NONBLOCK, opening a FIFO waits for its other end, for ever if
        // none comes; only a regular file has a data stream to read.
        int fd = ::open(mLocation.Path().c_str(), flags | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            mStatus = errnoStatus();
            return mStatus;
        }
        struct stat info;
        // The checks use the new descriptor, so the file tested is the one kept. O_NONBLOCK served
        // only the open and is taken off again.
        int16_t refused = 0;
        if (::fstat(fd, &info) != 0)
            refused = errnoStatus();
        else if (!S_ISREG(info.st_mode))
            refused = static_cast<int16_t>(platform::kFileNotRegular);
        else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            refused = errnoStatus();
        if (refused != 0) {
            ::close(fd);
            mStatus = refused;
            return mStatus;
        }
        // The old file is let go only after the new one has passed, so a failed open leaves it
        // held.
        ReleaseFile();
        mFd = fd;
        mOpenFlags = flags;
    }
    mDataForkOpen = true;
    mDataForkRefNum = static_cast<int16_t>(mFd);
    mStatus = 0;
    return mStatus;
}

int16_t FileMac::closeDataFork() {
    if (!mDataForkOpen) {
        mStatus = kNotOpen;
        return mStatus;
    }
    mDataForkOpen = false;
    mDataForkRefNum = -1;
    mStatus = 0;
    return mStatus;
}

int16_t FileMac::createDataFork() {
    if (!mLocationSet) {
        mStatus = platform::kBadParameter;
        return mStatus;
    }
    // O_EXCL makes an existing entry fail with EEXIST instead of being overwritten. The descriptor
    // is closed at once: creating neither opens the stream nor changes the held file.
    int fd = ::open(mLocation.Path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0644);
    if (fd < 0) {
        mStatus = errnoStatus();
        return mStatus;
    }
    ::close(fd);
    mStatus = 0;
    return mStatus;
}

int16_t FileMac::getDataForkRefNum() const {
    return mDataForkOpen ? mDataForkRefNum : -1;
}

bool FileMac::dataForkOpen() const {
    return mDataForkOpen;
}

// Loops because write may take only part of the data. After an error, count still tells how many
// bytes went out before it. A call on a closed stream leaves mStatus unchanged.
int16_t FileMac::dataForkWrite(const void* buffer, int32_t& count) {
    if (!mDataForkOpen) {
        count = 0;
        return kNotOpen;
    }
    const char* bytes = static_cast<const char*>(buffer);
    int32_t written = 0;
    int16_t status = 0;
    while (written < count) {
        ssize_t n = ::write(mFd, bytes + written, count - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            status = errnoStatus();
            break;
        }
        written += static_cast<int32_t>(n);
    }
    count = written;
    mStatus = status;
    return status;
}

// Asking for 10 bytes of a 4-byte file gives count 4 and kEndOfFile; asking for exactly 4 gives
// status 0, and the end shows on the next read.
int16_t FileMac::dataForkRead(void* buffer, int32_t& count) {
    if (!mDataForkOpen) {
        count = 0;
        return kNotOpen;
    }
    char* bytes = static_cast<char*>(buffer);
    int32_t got = 0;
    int16_t status = 0;
    while (got < count) {
        ssize_t n = ::read(mFd, bytes + got, count - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            status = errnoStatus();
            break;
        }
        if (n == 0) {
            status = kEndOfFile;
            break;
        }
        got += static_cast<int32_t>(n);
    }
    count = got;
    mStatus = status;
    return status;
}

// Prefers the held file, even while the stream is closed, so the size matches what a reopening
// with the same access would read. An empty file and a failure both give 0.
int64_t FileMac::dataForkSize() const {
    struct stat info;
    int result = mFd >= 0       ? ::fstat(mFd, &info)
                 : mLocationSet ? ::stat(mLocation.Path().c_str(), &info)
                                : -1;
    return result == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

void FileMac::ReleaseFile() {
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}
