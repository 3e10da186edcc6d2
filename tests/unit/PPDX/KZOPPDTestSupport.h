#pragma once

// Shared by the parser's tests: parse a fixture as the session does (display
// options 0 during the parse) and read the model back.

#include "Fixtures.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDXErrors.h"
#include "PPDX/ScopedDisplayOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ErrorEntry {
    int code;
    std::string keyword; // "" when the error names none
    bool fatal;

    bool operator==(const ErrorEntry&) const = default;
};

inline void PrintTo(const ErrorEntry& entry, std::ostream* out) {
    *out << "{" << entry.code << ", \"" << entry.keyword << "\"" << (entry.fatal ? ", fatal" : "")
         << "}";
}

inline std::vector<ErrorEntry> ErrorsOf(const KZOPPD& model) {
    std::vector<ErrorEntry> entries;
    const PPDXErrors* errors = model.GetErrors();
    if (!errors)
        return entries;
    for (const PPDXErrorObj* error : errors->All())
        entries.push_back(
            {error->Code(), error->Keyword() ? error->Keyword() : "", error->IsFatal()});
    return entries;
}

// Every test runs under the display options the session parses under, and the
// options before it come back when it ends, whatever it switched them to.
class ParsedModelTest : public ::testing::Test {
protected:
    static std::unique_ptr<KZOPPD> Parse(const std::string& fixture,
                                         _PARSE_OPTIONS_ options = kParseEverything,
                                         const platform::Array* accepted = nullptr) {
        const ScopedDisplayOptions session(kDisplayDefault);
        return std::make_unique<KZOPPD>(FixturePath(fixture), options, accepted);
    }

    // The keywords of every control, in model order.
    static std::vector<std::string> ControlKeywords(const KZOPPD& model) {
        std::vector<std::string> keywords;
        for (PPDXControl* control : model.GetControls()->All())
            keywords.emplace_back(control->Keyword());
        return keywords;
    }

private:
    const ScopedDisplayOptions mSessionOptions{kDisplayDefault};
};
