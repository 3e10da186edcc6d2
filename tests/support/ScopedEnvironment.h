#pragma once

// An environment variable set (or unset) for a while; the variable gets back its
// value, or is unset again, when the object goes.

#include <optional>
#include <stdlib.h>
#include <string>

class ScopedEnvironment {
public:
    // value null unsets the variable.
    ScopedEnvironment(std::string name, const char* value) : mName(std::move(name)) {
        if (const char* old = ::getenv(mName.c_str()))
            mSaved = old;
        if (value != nullptr)
            ::setenv(mName.c_str(), value, 1);
        else
            ::unsetenv(mName.c_str());
    }
    ScopedEnvironment(std::string name, const std::string& value)
        : ScopedEnvironment(std::move(name), value.c_str()) {}
    ~ScopedEnvironment() {
        if (mSaved)
            ::setenv(mName.c_str(), mSaved->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string mName;
    std::optional<std::string> mSaved;
};
