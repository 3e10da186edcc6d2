#pragma once

// The host's status codes that are not the print system's own (those are in
// printing/PrintStatus.h): what a file, memory or argument failure answers across
// the plug-in boundary. 0 is success; every code is negative.

#include <cstdint>

namespace platform {

// A bad argument: a null or missing object, a wrapper that is not valid.
inline constexpr int32_t kBadParameter = -50;
// Memory, or an object (list, number, string, URL, XML form) that could not be made.
inline constexpr int32_t kOutOfMemory = -108;
// No file (or no setting) of that name.
inline constexpr int32_t kFileNotFound = -43;
// An operation on a file that is not open.
inline constexpr int32_t kFileNotOpen = -38;
// A read that reached the end of the file.
inline constexpr int32_t kEndOfFile = -39;
// The disk or the user's quota is full.
inline constexpr int32_t kDiskFull = -34;
// A read or write failed for another reason.
inline constexpr int32_t kIOError = -36;
// The file or folder may not be read or written.
inline constexpr int32_t kPermissionDenied = -54;

// The host status for the errno value of a failed file call: kDiskFull,
// kFileNotFound, kPermissionDenied, kOutOfMemory or kIOError; 0 for 0.
int32_t statusOfErrno(int error);

} // namespace platform
