#pragma once

#include <string>

// Where a file is: its directory and its name. A location made from an empty
// name is unset and names no file.
struct FileLocation {
    std::string directory;
    std::string name;

    // Splits path at its last '/'; a bare name has directory ".".
    static FileLocation FromPath(const std::string& path);

    bool IsSet() const { return !name.empty(); }
    // directory + "/" + name, or "" when unset.
    std::string Path() const;
};
