/*
 * Splits option arguments into keyword and value pairs, then hands those pairs to a parsed model's
 * controls. ReadSetValue handles one option per call and appends to the caller's list, so the list
 * keeps the order of the calls. It needs no model, so a malformed argument can be refused before
 * any PPD is parsed. ApplySetValues later walks the list against the model and stops at the first
 * unknown keyword.
 */
#include "SetValues.h"

#include "ToolSupport.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/String.h"

#include <cstdio>
#include <iostream>
#include <iterator>

namespace {

// The value file's bytes; nullopt, with error, when it cannot be read.
std::optional<std::string> readValueFile(const std::string& file, std::string& error) {
    std::string bytes;
    if (file == "-") {
        std::istreambuf_iterator<char> in(std::cin), end;
        // Reads at most one byte beyond the limit: 65537 bytes prove the input too long, while
        // exactly 65536 still pass the size check below.
        for (; in != end && bytes.size() <= kSetValueFileLimit; ++in)
            bytes.push_back(*in);
    } else {
        if (const std::string problem = InputFileProblem(file); !problem.empty()) {
            error = "cannot read " + file + ": " + problem;
            return std::nullopt;
        }
        int readError = 0;
        auto contents = platform::readFileContents(file, &readError, kSetValueFileLimit);
        if (!contents) {
            error = "cannot read " + file + ": " + platform::fileErrorText(readError);
            return std::nullopt;
        }
        bytes = std::move(*contents);
    }
    if (bytes.size() > kSetValueFileLimit) {
        error = "the value in " + file + " is longer than " + std::to_string(kSetValueFileLimit) +
                " bytes";
        return std::nullopt;
    }
    // Only one line end goes: "abc\r\n" gives "abc", "abc\n\n" gives "abc\n", and a lone final
    // "\r" stays.
    if (!bytes.empty() && bytes.back() == '\n') {
        bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
    }
    return bytes;
}

} // namespace

bool ReadSetValue(const std::string& option, const std::string& argument,
                  std::vector<SetValue>& values, std::string& error) {
    const bool fromFile = option == "--set-from";
    // The first '=' splits, so "*Key=a=b" gives "*Key" and "a=b". "*Key=" is accepted with an
    // empty value; "=a" is refused.
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
        // The argument may be a value typed without its key: it is not shown.
        error = option + (fromFile ? " needs KEY=FILE" : " needs KEY=VALUE");
        return false;
    }
    SetValue set{argument.substr(0, equals), argument.substr(equals + 1)};
    if (!IsUtf8(set.keyword)) {
        error = option + ": the key is not UTF-8";
        return false;
    }
    if (fromFile) {
        // Until here set.value holds the file name; the bytes read replace it below.
        std::optional<std::string> bytes = readValueFile(set.value, error);
        if (!bytes) {
            error = option + " " + set.keyword + ": " + error;
            return false;
        }
        set.value = std::move(*bytes);
    }
    if (!IsUtf8(set.value)) {
        error = option + ": the value of " + set.keyword + " is not UTF-8";
        return false;
    }
    values.push_back(std::move(set));
    return true;
}

bool ApplySetValues(KZOPPD& model, const std::vector<SetValue>& values, std::string& error) {
    // Lives until the function returns, early or not, so every Lookup below runs under the same
    // display options.
    const ScopedDisplayOptions everything(kDisplayEverything);
    for (const SetValue& set : values) {
        // A model without a control list is reported like an unknown keyword. A keyword given
        // twice is set twice, the later value last.
        PPDXControl* control =
            model.GetControls() ? model.GetControls()->Lookup(set.keyword.c_str()) : nullptr;
        if (control == nullptr) {
            error = "no control " + set.keyword + " in the PPD";
            return false;
        }
        const platform::StringRef text = platform::String::fromUtf8(set.value);
        control->SetCurrentControlWithCFString(text.get());
    }
    return true;
}
