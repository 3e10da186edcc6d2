#pragma once

// The PostScript data files ("/tmp/Tandel.temp" + a UUID) that exist now. Other
// tests make and remove data files at the same time: a check that no file was
// left behind looks for a mark of the test's own inside the files, not at the
// folder's listing.

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

inline std::set<std::string> DataFilesInTmp() {
    std::set<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Tandel.temp", 0) == 0)
            found.insert(entry.path().string());
    }
    return found;
}
