#pragma once

// Reading the inputs of a placement and writing the job it makes.

#include <optional>
#include <string>
#include <string_view>

// The job's permissions when its file is new: the job carries what the
// PostScript data file carries (mode 0600), such as a copier password in the form
// the printer needs.
inline constexpr unsigned kJobFileMode = 0600;

// Writes job to path through a new file beside it, flushed and then renamed over
// path, so that a failure never leaves half a job; a file already at path keeps
// its permissions, a new one gets kJobFileMode. False, with a one-line reason in
// error, when it cannot be written.
bool WriteJobFile(const std::string& path, std::string_view job, std::string& error);

// The whole contents of the file at path, or of standard input when path is
// empty. nullopt, with a one-line reason in error, when it cannot be read.
std::optional<std::string> ReadWholeInput(const std::string& path, std::string& error);
