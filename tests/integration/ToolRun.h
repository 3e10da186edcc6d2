#pragma once

// Running the built command-line tools from integration tests: a shell command
// line made of quoted words, its standard output and its exit status.

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ToolRun {
    int status = -1; // the exit status; -1 when the command could not run or was killed
    std::string out; // what it wrote to standard output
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

inline std::string Fixture(const std::string& name) {
    return std::string(KZO_FIXTURES_DIR) + "/" + name;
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
