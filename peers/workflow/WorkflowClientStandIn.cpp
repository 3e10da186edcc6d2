// A stand-in for the workflow client library: it exports the three entry points
// the job data calls, hands out session handles and job identifiers, and records
// every call so that a test can see what the extension passed. It talks to no
// server. The environment chooses its behaviour:
//
//   KZO_WORKFLOW_RECORD    file the calls are appended to, one JSON object a line
//                          (nothing is recorded when unset);
//   KZO_WORKFLOW_FAIL      "open": no session opens; "create": the create call
//                          answers an error (after filling the identifier buffer);
//   KZO_WORKFLOW_JOB_ID    the identifier every new job gets (cut to 255 bytes);
//                          without it jobs are numbered from 1001 per load;
//   KZO_WORKFLOW_PASSWORD  when set, a session opens only with this password.
//
// The password is compared, never recorded: the record says only whether it
// matched. Loading and unloading are recorded too ("load", "unload").

#include "pde/WorkflowClient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kStandInError = -1;

// The first handle handed out; each session of a load gets the next one.
constexpr MVSessionHandle kFirstHandle = 0x5E55;
MVSessionHandle gNextHandle = kFirstHandle;
MVSessionHandle gOpenHandle = 0;
int gNextJobNumber = 1001;

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool failureChosen(const char* what) {
    return std::strcmp(environment("KZO_WORKFLOW_FAIL"), what) == 0;
}

// text as a JSON string; null for a null pointer.
std::string quoted(const char* text) {
    if (text == nullptr)
        return "null";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Appends one line to the record file, in one write so that lines never mix.
void record(const std::string& fields) {
    const char* path = environment("KZO_WORKFLOW_RECORD");
    if (*path == '\0')
        return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string line = "{" + fields + "}\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

std::string field(const char* name, const std::string& json) {
    return std::string("\"") + name + "\":" + json;
}

// std::to_string would bring in symbols that keep the library from unloading.
std::string number(long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

__attribute__((constructor)) void recordLoad() {
    record(field("call", quoted("load")));
}

__attribute__((destructor)) void recordUnload() {
    record(field("call", quoted("unload")));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t
MVOpenSession(const char* server, const char* user, const char* password, const char* language,
              MVSessionHandle* session, int32_t options) {
    const char* expected = std::getenv("KZO_WORKFLOW_PASSWORD");
    const char* passwordCheck = "unchecked";
    bool refused = failureChosen("open");
    if (expected != nullptr) {
        const bool matched = password != nullptr && std::strcmp(password, expected) == 0;
        passwordCheck = matched ? "matched" : "refused";
        refused = refused || !matched;
    }
    int32_t status = kStandInError;
    MVSessionHandle handle = 0;
    if (session != nullptr && !refused) {
        handle = gNextHandle++;
        gOpenHandle = handle;
        status = 0;
    }
    if (session != nullptr)
        *session = handle;
    record(field("call", quoted("MVOpenSession")) + "," + field("server", quoted(server)) + "," +
           field("user", quoted(user)) + "," + field("password", quoted(passwordCheck)) + "," +
           field("language", quoted(language)) + "," + field("options", number(options)) + "," +
           field("session", number(handle)) + "," + field("status", number(status)));
    return status;
}

__attribute__((visibility("default"))) int32_t
MVCreateNewJobEx(MVSessionHandle session, const char* folder, const char* jobName,
                 const char* descriptionFile, char* newJobId) {
    int32_t status = kStandInError;
    std::string identifier;
    if (session != 0 && session == gOpenHandle && newJobId != nullptr) {
        const char* chosen = std::getenv("KZO_WORKFLOW_JOB_ID");
        identifier = chosen != nullptr ? chosen : number(gNextJobNumber++);
        if (identifier.size() > kMVJobIdLimit)
            identifier.resize(kMVJobIdLimit);
        // A failing create still fills the buffer: the caller must go by the status.
        std::memcpy(newJobId, identifier.c_str(), identifier.size() + 1);
        status = failureChosen("create") ? kStandInError : 0;
    }
    record(field("call", quoted("MVCreateNewJobEx")) + "," + field("session", number(session)) +
           "," + field("folder", quoted(folder)) + "," + field("jobName", quoted(jobName)) + "," +
           field("descriptionFile", quoted(descriptionFile)) + "," +
           field("jobId", status == 0 ? quoted(identifier.c_str()) : "null") + "," +
           field("status", number(status)));
    return status;
}

__attribute__((visibility("default"))) int32_t MVCloseSession(MVSessionHandle session) {
    int32_t status = kStandInError;
    if (session != 0 && session == gOpenHandle) {
        gOpenHandle = 0;
        status = 0;
    }
    record(field("call", quoted("MVCloseSession")) + "," + field("session", number(session)) + "," +
           field("status", number(status)));
    return status;
}

} // extern "C"
