#pragma once

// The workflow client stand-in as tests drive it: its path in the build tree,
// the environment that chooses its behaviour, and its record of calls. Each
// instance records into a file of its own and clears the environment it set.

#include "Fixtures.h"
#include "TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class WorkflowStandIn {
public:
    WorkflowStandIn() : mFolder("kzo-workflow-record"), mRecord(mFolder.File("calls.jsonl")) {
        ::setenv("KZO_WORKFLOW_RECORD", mRecord.c_str(), 1);
        for (const char* name : kChoices)
            ::unsetenv(name);
    }
    ~WorkflowStandIn() {
        ::unsetenv("KZO_WORKFLOW_RECORD");
        for (const char* name : kChoices)
            ::unsetenv(name);
    }

    WorkflowStandIn(const WorkflowStandIn&) = delete;
    WorkflowStandIn& operator=(const WorkflowStandIn&) = delete;

    // The built stand-in library.
    static std::string LibraryPath() {
        return std::string(KZO_BINARY_DIR) + "/peers/libworkflow.so";
    }

    // "open" or "create": that call fails.
    void Fail(const char* what) { ::setenv("KZO_WORKFLOW_FAIL", what, 1); }
    // Every new job gets identifier.
    void AnswerJobId(const std::string& identifier) {
        ::setenv("KZO_WORKFLOW_JOB_ID", identifier.c_str(), 1);
    }
    // A session opens only with password.
    void ExpectPassword(const std::string& password) {
        ::setenv("KZO_WORKFLOW_PASSWORD", password.c_str(), 1);
    }

    bool RecordExists() const { return std::ifstream(mRecord).good(); }

    // The raw text of the record (empty when nothing was recorded).
    std::string RecordText() const { return FileBytes(mRecord); }

    // The recorded calls, in order.
    std::vector<nlohmann::json> Calls() const {
        std::vector<nlohmann::json> calls;
        std::ifstream in(mRecord);
        for (std::string line; std::getline(in, line);)
            calls.push_back(nlohmann::json::parse(line));
        return calls;
    }

    // The names of the recorded calls, in order.
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : Calls())
            names.push_back(call.at("call").get<std::string>());
        return names;
    }

private:
    static constexpr const char* kChoices[] = {"KZO_WORKFLOW_FAIL", "KZO_WORKFLOW_JOB_ID",
                                               "KZO_WORKFLOW_PASSWORD"};
    TemporaryFolder mFolder;
    std::string mRecord;
};
