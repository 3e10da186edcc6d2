#pragma once

// Small helpers shared by the option-model tests.

#include "ScopedTextEncodings.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/PPDXControl.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "platform/foundation/String.h"

#include <string>

namespace modeltest {

// A Unicode string of UTF-8 text.
inline platform::StringRef U(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

inline std::string Text(const platform::StringRef& value) {
    return value ? value->utf8() : std::string("<null>");
}

// A control of a given kind with a text value: a stand-in for kinds that other
// parts of the system provide (a job note is kind 1), and a way to count
// destructions.
class FakeControl : public PPDXControl {
public:
    FakeControl(const char* keyword, CNTL_TYPE kind, bool visible, int* destroyed = nullptr,
                std::string postScript = {}, PPDXControlFlags flags = {})
        : PPDXControl(keyword, U(keyword), std::move(flags), std::move(postScript), visible,
                      nullptr),
          mDestroyed(destroyed) {
        mType = kind;
    }
    ~FakeControl() override {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }

    void ResetToDefaultValue() override { mValue.clear(); }
    platform::StringRef CopyCurrentControlValueString() const override {
        return platform::String::fromUtf8(mValue);
    }
    void SetCurrentControlWithCFString(const platform::String* value) override {
        mValue = value != nullptr ? value->utf8() : std::string();
    }

private:
    int* mDestroyed;
    std::string mValue;
};

} // namespace modeltest
