#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/HostStatus.h"
#include "storage/FileLocation.h"

// A handle on one file with an explicitly opened data stream: open, read,
// write, size, close. Statuses: 0, kNotOpen for an operation on a stream that
// is not open, kEndOfFile for a read that reached the end of the file,
// platform::kBadParameter for a handle without a location, otherwise the errno of
// the failed call.
//
// The handle holds on to the file it opened first: closing the data stream
// keeps that file, and opening again (with the same access) reads it from the
// start, even if the path has since been removed or replaced. So every
// reader of one handle (the file-name test, then the parser) sees the same
// file. The destructor lets it go.
class FileMac {
public:
    static constexpr int16_t kNotOpen = platform::kFileNotOpen;
    static constexpr int16_t kEndOfFile = platform::kEndOfFile;

    // Permissions for openDataFork.
    static constexpr int8_t kCurrentPermission = 0;
    static constexpr int8_t kReadPermission = 1;
    static constexpr int8_t kWritePermission = 2;
    static constexpr int8_t kReadWritePermission = 3;

    // No location.
    FileMac();
    // The file name in directory; an empty or null name leaves the location
    // unset, an empty or null directory means the working directory.
    FileMac(const char* directory, const char* name);
    explicit FileMac(const FileLocation& location);
    virtual ~FileMac();
    FileMac(const FileMac&) = delete;
    FileMac& operator=(const FileMac&) = delete;

    // The location record.
    virtual void getFileInfo(FileLocation& location) const;
    // Its parts.
    virtual void getFileInfo(std::string& directory, std::string& name) const;
    // The full path ("" when unset).
    virtual void getFileInfo(std::string& path) const;
    virtual void getFileName(std::string& name) const;
    // True when the file's information can be read at its location.
    virtual bool exists() const;

    // Opens the data stream at its start; answers and keeps the status:
    // platform::kFileNotRegular, at once, for a location that is not a regular file
    // (a folder, a FIFO, a device).
    virtual int16_t openDataFork(int8_t permission);
    // Not open: kNotOpen. Otherwise closes the stream and answers 0.
    virtual int16_t closeDataFork();
    // Creates an empty file at the location; an existing file is an error.
    virtual int16_t createDataFork();
    // The stream's reference when open, else -1.
    virtual int16_t getDataForkRefNum() const;
    virtual bool dataForkOpen() const;
    // Writes count bytes; count becomes the bytes written.
    virtual int16_t dataForkWrite(const void* buffer, int32_t& count);
    // Reads up to count bytes from the current position; count becomes the
    // bytes read. kEndOfFile when the end was reached before count bytes.
    virtual int16_t dataForkRead(void* buffer, int32_t& count);

    // The data stream's length in bytes, 0 when it cannot be read.
    int64_t dataForkSize() const;
    // The status of the last operation that keeps one.
    int16_t Status() const { return mStatus; }
    bool LocationSet() const { return mLocationSet; }

protected:
    FileLocation mLocation;
    bool mLocationSet = false;
    int16_t mStatus = 0;
    bool mDataForkOpen = false;
    int16_t mDataForkRefNum = -1;

private:
    void ReleaseFile();

    // The file held since the first open, and the access it was opened with.
    int mFd = -1;
    int mOpenFlags = 0;
};
