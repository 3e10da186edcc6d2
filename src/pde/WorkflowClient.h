#pragma once

// The entry points of the workflow client library, an outside component loaded
// at run time, and the values both sides rely on.

#include <cstddef>
#include <cstdint>

extern "C" {

// A session with the workflow server; 0 stands for no session.
typedef intptr_t MVSessionHandle;

// Opens a session with the workflow server at server for user. session receives
// the new handle and stays 0 when no session could be opened. options is 0.
// Answers 0 or the library's error code.
typedef int32_t (*MVOpenSessionProc)(const char* server, const char* user, const char* password,
                                     const char* language, MVSessionHandle* session,
                                     int32_t options);

// Creates a new job of the workflow in folder, named jobName, described by the
// file at descriptionFile. newJobId (kMVJobIdBufferSize bytes) receives the
// server's identifier of the job as terminated text. Answers 0 or an error code.
typedef int32_t (*MVCreateNewJobExProc)(MVSessionHandle session, const char* folder,
                                        const char* jobName, const char* descriptionFile,
                                        char* newJobId);

// Closes a session. Answers 0 or an error code.
typedef int32_t (*MVCloseSessionProc)(MVSessionHandle session);

} // extern "C"

// The longest job identifier the library writes, in bytes, and the buffer that
// holds it with its terminator.
inline constexpr std::size_t kMVJobIdLimit = 255;
inline constexpr std::size_t kMVJobIdBufferSize = kMVJobIdLimit + 1;

// The language the session is opened in.
inline constexpr const char* kMVSessionLanguage = "english";
