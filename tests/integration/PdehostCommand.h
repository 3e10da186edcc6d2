#pragma once

// Running the built pdehost from tests: its path, and the command line that runs it
// in a test's own folder.
//
// Use:
//   RunCapturing(PdehostCommand(home.Path(), {{"DISPLAY", display}}) + " --ppd " + ...);

#include "ToolRun.h"

#include <string>
#include <vector>

// The built pdehost's path, quoted for the shell.
inline std::string PdehostProgram() {
    return ShellQuoted(std::string(KZO_BINARY_DIR) + "/host/pdehost");
}

// A variable set for the program a command line runs.
struct CommandVariable {
    std::string name;
    std::string value; // quoted for the shell by the command line
};

// The shell command line that runs the built pdehost, to which the caller adds
// pdehost's arguments: no settings file named (KZOPDE_SETTINGS unset, so the
// bundle's own settings), HOME the test's folder home and XDG_CONFIG_HOME its
// "config", and then each of variables.
inline std::string PdehostCommand(const std::string& home,
                                  const std::vector<CommandVariable>& variables = {}) {
    std::string command = "env -u KZOPDE_SETTINGS HOME=" + ShellQuoted(home) +
                          " XDG_CONFIG_HOME=" + ShellQuoted(home + "/config");
    for (const CommandVariable& variable : variables)
        command += " " + variable.name + "=" + ShellQuoted(variable.value);
    return command + " " + PdehostProgram();
}
