#pragma once

// A folder of the test's own below the system's temporary folder (mkdtemp, so tests
// that run at the same time never share one), removed with everything in it when the
// object goes.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

class TemporaryFolder {
public:
    // prefix names the folder for a person who finds one left behind.
    explicit TemporaryFolder(const std::string& prefix = "kzo-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        mPath = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return mPath; }

    // The path of name in the folder (the file need not exist).
    std::string File(const std::string& name) const { return mPath + "/" + name; }

    // Writes bytes to name in the folder, replacing what was there, and answers the
    // file's path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = File(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::string mPath;
};
