#pragma once

// One System V shared-memory segment attached to this process: one made here
// (private key, readable and writable by this user only, zeroed) or an existing
// one attached by id. The attachment ends with the object. Removing a segment is
// separate, because a segment outlives its attachments: the overflow segment of
// a pair list stays after it is written, until the next list replaces it.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <sys/shm.h>

class SharedMemorySegment {
public:
    // A new private segment of size bytes (at least one), mode 0600, attached
    // read-write and zeroed. Null, with the errno in *error, when it cannot be
    // made or attached; a segment made but not attached is removed again.
    static std::unique_ptr<SharedMemorySegment> Create(std::size_t size, int* error = nullptr);

    // Attaches the existing segment id, read-only or read-write; Size() is the
    // segment's real size. Null, with the errno in *error, when it cannot be.
    static std::unique_ptr<SharedMemorySegment> Attach(int id, bool readOnly, int* error = nullptr);

    // Detaches.
    ~SharedMemorySegment();

    SharedMemorySegment(const SharedMemorySegment&) = delete;
    SharedMemorySegment& operator=(const SharedMemorySegment&) = delete;

    int Id() const { return mId; }
    std::size_t Size() const { return mSize; }
    std::span<char> Bytes() { return {mAddress, mSize}; }
    std::span<const char> Bytes() const { return {mAddress, mSize}; }

    // What the system knows of segment id (owner, creator, size); nullopt when
    // there is no such segment or it may not be asked about.
    static std::optional<shmid_ds> Status(int id);

    // Marks segment id for removal: it goes when its last attachment ends. False
    // when there is no such segment or this user may not remove it.
    static bool Remove(int id);

private:
    SharedMemorySegment(int id, char* address, std::size_t size)
        : mId(id), mAddress(address), mSize(size) {}

    int mId;
    char* mAddress;
    std::size_t mSize;
};
