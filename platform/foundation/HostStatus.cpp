/*
 * Maps errno values to the host's few status codes with one switch, so related causes share a code
 * and unlisted ones become kIOError.
 */
#include "platform/foundation/HostStatus.h"

#include <cerrno>

namespace platform {

int32_t statusOfErrno(int error) {
    switch (error) {
    case 0:
        return 0;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kDiskFull;
    case ENOENT:
    case ENOTDIR:
        return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return kPermissionDenied;
    case ENOMEM:
        return kOutOfMemory;
    default:
        return kIOError;
    }
}

} // namespace platform
