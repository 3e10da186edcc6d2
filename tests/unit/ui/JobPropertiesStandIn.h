#pragma once

// The job-properties stand-in (peers/jobprops) as tests drive it: the settings
// that make the hand-off start it (and write its args file into the test's own
// folder), the script and port delay it reads from the environment, and its
// record of events. Every stand-in process still running when the test ends is
// killed by its process id.

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/String.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class JobPropertiesStandIn {
public:
    JobPropertiesStandIn() {
        auto dictionary = platform::MutableDictionary::create();
        dictionary->set(platform::Settings::kJobPropertiesExecutable,
                        platform::String::fromUtf8(Executable()));
        dictionary->set(platform::Settings::kJobPropertiesArgsFile,
                        platform::String::fromUtf8(ArgsFile()));
        platform::Settings::setCurrent(platform::Settings(dictionary, "test"));
        ::setenv("KZO_JOBPROPS_RECORD", RecordPath().c_str(), 1);
        // The stand-in reads and writes the segment's text in this locale.
        ::setenv("LC_ALL", "C.UTF-8", 1);
        for (const char* name : kChoices)
            ::unsetenv(name);
        Script("status 0\n");
    }
    ~JobPropertiesStandIn() {
        KillAll();
        ::unsetenv("KZO_JOBPROPS_RECORD");
        for (const char* name : kChoices)
            ::unsetenv(name);
        platform::Settings::setCurrent(platform::Settings());
    }
    JobPropertiesStandIn(const JobPropertiesStandIn&) = delete;
    JobPropertiesStandIn& operator=(const JobPropertiesStandIn&) = delete;

    static std::string Executable() { return std::string(KZO_BINARY_DIR) + "/peers/jobprops"; }
    std::string ArgsFile() const { return mFolder.Path() + "/VK3Args.txt"; }
    std::string RecordPath() const { return mFolder.Path() + "/record.jsonl"; }
    const std::string& Folder() const { return mFolder.Path(); }

    // The script the scripted face runs at each open message (StandInScript.h).
    void Script(const std::string& text) { ::setenv("KZO_JOBPROPS_SCRIPT", text.c_str(), 1); }
    // A script line that holds the answer back until AllowAnswer(), so that a test
    // can look at the open state for as long as it needs, however slow the machine.
    std::string AnswerWhenAllowed() const { return "after-file " + AnswerGate() + "\n"; }
    void AllowAnswer() const { std::ofstream(AnswerGate()).put('\n'); }
    // The face for people: a GTK window, drawn into snapshot and then answered.
    void Window(const std::string& snapshot) {
        ::unsetenv("KZO_JOBPROPS_SCRIPT");
        ::setenv("KZO_JOBPROPS_SNAPSHOT", snapshot.c_str(), 1);
    }
    // The port appears only this long after the start.
    void PortDelay(int milliseconds) {
        ::setenv("KZO_JOBPROPS_PORT_DELAY_MS", std::to_string(milliseconds).c_str(), 1);
    }

    // The recorded events, in order.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(RecordPath());
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (auto& event : Events())
            if (event.at("event") == name)
                found.push_back(event);
        return found;
    }
    // Waits up to timeout for the count-th event of that name.
    bool WaitFor(const std::string& name, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Events(name).size() < count) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The process ids of every stand-in started so far.
    std::vector<pid_t> Pids() const {
        std::vector<pid_t> pids;
        for (const auto& event : Events("start"))
            pids.push_back(event.at("pid").get<pid_t>());
        return pids;
    }
    static bool Alive(pid_t pid) {
        // A zombie is not alive: it only waits to be reaped.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        return stat >> pidText >> name >> state && state != "Z";
    }

    // Kills every stand-in that still runs and reaps it.
    void KillAll() const {
        for (pid_t pid : Pids()) {
            if (Alive(pid)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

private:
    std::string AnswerGate() const { return mFolder.Path() + "/answer-allowed"; }

    static constexpr const char* kChoices[] = {"KZO_JOBPROPS_SCRIPT", "KZO_JOBPROPS_SNAPSHOT",
                                               "KZO_JOBPROPS_PORT_DELAY_MS"};
    RuntimeFolder mFolder; // also the runtime folder, so the ports are the test's own
};
