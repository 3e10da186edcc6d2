#pragma once

// A CUPS server of one test's own, started with tests/support/private-cupsd in a
// fresh folder and stopped by its process id when the object goes, also when the
// test fails. Clients reach it through Socket() (CUPS_SERVER).

#include "ToolRun.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

class PrivateCupsd {
public:
    // Why cupsd cannot run on this machine at all (not installed, or not root,
    // which it needs to run its filters as lp); empty when it can.
    static std::string CannotRunReason() {
        if (::access("/usr/sbin/cupsd", X_OK) != 0)
            return "cupsd is not installed (scripts/bootstrap installs the cups package)";
        if (::geteuid() != 0)
            return "a private cupsd runs its filters as lp, which needs root";
        return {};
    }

    // Starts the server; Started() tells whether it runs, Failure() why not.
    PrivateCupsd() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kzo-cupsd-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mBase = pattern;
        // The server's filters run as lp and must reach the folder inside.
        ::chmod(mBase.c_str(), 0711);
        std::filesystem::create_directory(Dir());
        const ToolRun run = Script("start " + ShellQuoted(Dir()));
        mPid = std::atoi(run.out.c_str());
        if (run.status != 0 || mPid <= 0) {
            mFailure = "private-cupsd start failed (status " + std::to_string(run.status) +
                       "): " + ScriptErrors();
            mPid = 0;
        }
    }

    ~PrivateCupsd() {
        if (mPid > 0) {
            Script("stop " + ShellQuoted(Dir()));
            // Should the script not have stopped it, the process id still does.
            if (::kill(mPid, 0) == 0) {
                ::kill(mPid, SIGKILL);
                for (int i = 0; i < 50 && ::kill(mPid, 0) == 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(mBase, ignored);
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    bool Started() const { return mPid > 0; }
    const std::string& Failure() const { return mFailure; }
    pid_t Pid() const { return mPid; }

    // The server's folder and its local socket.
    std::string Dir() const { return mBase + "/cupsd"; }
    std::string Socket() const { return Dir() + "/run/cups.sock"; }
    // The file a queue of this server prints to.
    std::string OutputOf(const std::string& queue) const {
        return Dir() + "/out/" + queue + ".out";
    }

    // The server's error log, for a failure's message.
    std::string ErrorLog() const {
        std::ifstream in(Dir() + "/log/error_log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Adds the enabled queue with the PPD, printing to OutputOf(queue). Empty, or
    // why it could not be added.
    std::string AddQueue(const std::string& queue, const std::string& ppd) {
        const ToolRun run = Script("add-queue " + ShellQuoted(Dir()) + " " + ShellQuoted(queue) +
                                   " " + ShellQuoted(ppd));
        return run.status == 0 ? std::string()
                               : "private-cupsd add-queue failed: " + ScriptErrors();
    }

private:
    ToolRun Script(const std::string& arguments) {
        const std::string script = std::string(KZO_SOURCE_DIR) + "/tests/support/private-cupsd";
        return RunCommand(ShellQuoted(script) + " " + arguments + " 2>" +
                          ShellQuoted(mBase + "/script.err"));
    }

    std::string ScriptErrors() const {
        std::ifstream in(mBase + "/script.err");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string mBase;
    std::string mFailure;
    pid_t mPid = 0;
};
