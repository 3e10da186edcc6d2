#pragma once

// Running the built command-line tools from tests: a shell command line made of
// quoted words, its standard output (and standard error, when asked) and its exit
// status.

#include "Fixtures.h"
#include "TemporaryFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

struct ToolRun {
    int status = -1; // the exit status; -1 when the command could not run or was killed
    std::string out; // what it wrote to standard output
    std::string err; // what it wrote to standard error (RunCapturing only)
};

// text as one word of a POSIX shell command line.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The built tool's path, quoted for the shell.
inline std::string ToolCommand(const std::string& tool) {
    return ShellQuoted(std::string(KZO_BINARY_DIR) + "/tools/" + tool);
}

// Runs command through the shell and collects its standard output.
inline ToolRun RunCommand(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.out.append(chunk, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs command through the shell and collects both its standard output and its
// standard error.
inline ToolRun RunCapturing(const std::string& command) {
    TemporaryFolder folder("kzo-tool-run");
    const std::string out = folder.File("out");
    const std::string err = folder.File("err");
    const int status =
        std::system((command + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err)).c_str());
    ToolRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileBytes(out);
    run.err = FileBytes(err);
    return run;
}
