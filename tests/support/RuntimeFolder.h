#pragma once

// A private runtime folder for one test: a fresh mkdtemp folder that
// XDG_RUNTIME_DIR names while the test runs (message ports live below it), so
// tests that run in parallel never meet each other's ports. The previous value
// comes back and the folder is removed at the end.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

class RuntimeFolder {
public:
    RuntimeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kzo-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            mOld = old;
        ::setenv("XDG_RUNTIME_DIR", mPath.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (mOld)
            ::setenv("XDG_RUNTIME_DIR", mOld->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    std::optional<std::string> mOld;
};
