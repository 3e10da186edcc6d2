/*
 * Ties the attachment of a System V segment to the life of an object, while the segment itself
 * lasts until it is removed by id. Create and Attach build the object only after shmat has
 * succeeded, so the destructor always has a real address to detach.
 */
#include "ui/SharedMemorySegment.h"

#include <cerrno>
#include <cstring>

namespace {

// shmat reports failure as this address, not as null.
void* const kAttachFailed = reinterpret_cast<void*>(-1);

} // namespace

std::unique_ptr<SharedMemorySegment> SharedMemorySegment::Create(std::size_t size, int* error) {
    int ignored = 0;
    if (error == nullptr)
        error = &ignored;
    // shmget refuses a new segment of size 0, so one byte is asked for then, while Size() still
    // answers 0.
    const int id = ::shmget(IPC_PRIVATE, size == 0 ? 1 : size, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0) {
        *error = errno;
        return nullptr;
    }
    void* address = ::shmat(id, nullptr, 0);
    // errno is saved before the segment is removed, because that call may overwrite it.
    if (address == kAttachFailed) {
        *error = errno;
        ::shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    std::memset(address, 0, size);
    return std::unique_ptr<SharedMemorySegment>(
        new SharedMemorySegment(id, static_cast<char*>(address), size));
}

std::unique_ptr<SharedMemorySegment> SharedMemorySegment::Attach(int id, bool readOnly,
                                                                 int* error) {
    int ignored = 0;
    if (error == nullptr)
        error = &ignored;
    // Status leaves errno set on both of its failures, which is what lets it be reported here.
    auto status = Status(id);
    if (!status) {
        *error = errno;
        return nullptr;
    }
    void* address = ::shmat(id, nullptr, readOnly ? SHM_RDONLY : 0);
    if (address == kAttachFailed) {
        *error = errno;
        return nullptr;
    }
    return std::unique_ptr<SharedMemorySegment>(
        new SharedMemorySegment(id, static_cast<char*>(address), status->shm_segsz));
}

SharedMemorySegment::~SharedMemorySegment() {
    ::shmdt(mAddress);
}

std::optional<shmid_ds> SharedMemorySegment::Status(int id) {
    shmid_ds status{};
    if (id < 0) {
        // No system call is made for a negative id, so errno is set by hand for Attach to pass on.
        errno = EINVAL;
        return std::nullopt;
    }
    if (::shmctl(id, IPC_STAT, &status) != 0)
        return std::nullopt;
    return status;
}

bool SharedMemorySegment::Remove(int id) {
    return id >= 0 && ::shmctl(id, IPC_RMID, nullptr) == 0;
}
