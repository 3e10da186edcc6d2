/*
 * Builds the option model inside two scope guards, one for the display options and one for
 * standard output, and lets a caller ask afterwards whether the PPD could be read. An unreadable
 * file still yields a model, with the failure recorded in its error list. Callers therefore test
 * PPDWasUnreadable before relying on the model's contents.
 */
#include "ToolModel.h"

#include "PPDX/PPDXErrors.h"
#include "PPDX/ScopedDisplayOptions.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// While it lives, what is written to standard output goes to standard error.
class StdoutToStderr {
public:
    StdoutToStderr() {
        // Text already buffered must leave before the descriptor changes, or it would end up on
        // standard error.
        std::fflush(stdout);
        mSaved = ::dup(STDOUT_FILENO);
        // Without a saved descriptor the redirection could not be undone, so a failed dup leaves
        // standard output as it is.
        if (mSaved >= 0)
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~StdoutToStderr() {
        // Flushed while the descriptor still points to standard error; after the restore, buffered
        // parser lines would land in the report.
        std::fflush(stdout);
        if (mSaved >= 0) {
            ::dup2(mSaved, STDOUT_FILENO);
            ::close(mSaved);
        }
    }
    StdoutToStderr(const StdoutToStderr&) = delete;
    StdoutToStderr& operator=(const StdoutToStderr&) = delete;

private:
    int mSaved = -1;
};

} // namespace

std::unique_ptr<KZOPPD> ParseModel(const std::string& path, _PARSE_OPTIONS_ options,
                                   const std::vector<std::string>& accepted) {
    // Stays null when accepted is empty, which the model takes as no name test.
    platform::ArrayRef names;
    if (!accepted.empty()) {
        std::vector<platform::ValueRef> values;
        for (const std::string& name : accepted)
            if (platform::StringRef text = platform::String::fromUtf8(name))
                values.push_back(text);
        names = platform::Array::create(std::move(values));
    }
    const ScopedDisplayOptions session(kDisplayDefault);
    const StdoutToStderr quiet;
    return std::make_unique<KZOPPD>(path, options, names.get());
}

bool PPDWasUnreadable(const KZOPPD& model) {
    const PPDXErrors* errors = model.GetErrors();
    if (errors == nullptr)
        return false;
    for (const PPDXErrorObj* error : errors->All())
        if (error->Code() == kPPDXErrFileUnreadable)
            return true;
    return false;
}
