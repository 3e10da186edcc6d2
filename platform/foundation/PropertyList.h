#pragma once

// Property lists: the XML property-list format read into and written from the
// foundation's values (arrays, dictionaries with string keys, strings, booleans,
// integers, reals, data as base64), and files holding them.
//
// Reading is strict: text that is not a well-formed property list, or whose
// integers, reals or base64 data do not read cleanly, gives no value rather than a
// guessed one.

#include "platform/foundation/Value.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// The deepest nesting a property list may have: a value inside this many arrays or
// dictionaries reads; one more level is refused ("nesting too deep").
inline constexpr std::size_t kPropertyListNestingLimit = 512;

// The value described by the XML text, or null when it is not a well-formed
// property list (the reason goes to *message when given). The text is checked
// whole, nesting depth included, before the XML reader sees it.
ValueRef parsePropertyList(std::string_view xml, std::string* message = nullptr);

// The XML form of value; nullopt when it holds something a property list cannot
// (a dictionary key that is not a string).
std::optional<std::string> propertyListXml(const Value& value);

// The largest property-list file the readers take: far beyond any ticket, settings
// file, address list or PostScript data file, far below what would exhaust memory.
inline constexpr std::size_t kPropertyListFileLimit = 16 * 1024 * 1024;

// What readFileContents answers, besides the errno values of open and read, for a
// file it will not read: anything but a regular file (a folder, a FIFO, a device),
// and a file larger than the limit.
inline constexpr int kFileNotRegular = EMEDIUMTYPE;
inline constexpr int kFileTooLarge = EFBIG;

// The whole contents of a regular file of at most limit bytes; nullopt when it
// cannot be read, with the errno value (or kFileNotRegular, kFileTooLarge) in
// *error when given. The file is opened without blocking, so a FIFO or a device
// is refused at once rather than waited on or read for ever.
std::optional<std::string> readFileContents(const std::string& path, int* error = nullptr,
                                            std::size_t limit = SIZE_MAX);

// A reason for a person: "not a regular file", "larger than ... bytes" or the
// system's text for other errno values.
std::string fileErrorText(int error);

// Permission bits of a new file that only its owner may read and write: tickets and
// preference files, which hold the user's choices and saved passwords.
inline constexpr unsigned kPrivateFileMode = 0600;
// Permission bits of a new file anyone may read (narrowed by the umask).
inline constexpr unsigned kSharedFileMode = 0666;

// Replaces the file with bytes: they are written to a new file beside it, which is
// flushed to disk and then renamed over it, so a failed write or a crash never
// leaves half a file. An existing file's permission bits are kept; a new file gets
// newFileMode narrowed by the umask. A symbolic link at path is replaced, never
// written through. Answers 0 or an errno value.
int writeFileContents(const std::string& path, std::string_view bytes,
                      unsigned newFileMode = kSharedFileMode);

// The property list in the file, or null when the file cannot be read (*error is
// then as readFileContents, whose limit is kPropertyListFileLimit) or is not a
// well-formed property list (*error is EINVAL).
ValueRef readPropertyListFile(const std::string& path, int* error = nullptr);

// Writes value's XML form to the file as writeFileContents does. Answers 0, EINVAL
// when the value cannot be written as a property list, or the errno of the write.
int writePropertyListFile(const std::string& path, const Value& value,
                          unsigned newFileMode = kSharedFileMode);

} // namespace platform
