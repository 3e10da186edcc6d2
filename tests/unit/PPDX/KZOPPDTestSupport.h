#pragma once

// Shared by the parser's tests: parse a fixture as the session does (display
// options 0 during the parse) and read the model back.

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDXErrors.h"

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

inline std::string FixturePath(const std::string& name) {
    return std::string(KZO_FIXTURES_DIR) + "/" + name;
}

inline std::vector<ErrorEntry> ErrorsOf(const KZOPPD& model) {
    std::vector<ErrorEntry> entries;
    const PPDXErrors* errors = model.GetErrors();
    for (int i = 0; errors && i < errors->Count(); ++i) {
        const PPDXErrorObj* error = errors->At(i);
        entries.push_back(
            {error->Code(), error->Keyword() ? error->Keyword() : "", error->IsFatal()});
    }
    return entries;
}

// Every test starts and ends with the display options the session parses
// under, whatever a test switched them to.
class ParsedModelTest : public ::testing::Test {
protected:
    void SetUp() override { KZOPPD::Options(kDisplayDefault); }
    void TearDown() override { KZOPPD::Options(kDisplayDefault); }

    static std::unique_ptr<KZOPPD> Parse(const std::string& fixture,
                                         _PARSE_OPTIONS_ options = kParseEverything,
                                         const platform::Array* accepted = nullptr) {
        KZOPPD::Options(kDisplayDefault);
        return std::make_unique<KZOPPD>(FixturePath(fixture), options, accepted);
    }

    // The keywords of every control, in model order (display options 3).
    static std::vector<std::string> ControlKeywords(KZOPPD& model) {
        KZOPPD::Options(kDisplayEverything);
        std::vector<std::string> keywords;
        PPDXControls* controls = model.GetControls();
        for (PPDXControl* control = controls->First(); control; control = controls->Next())
            keywords.emplace_back(control->Keyword());
        KZOPPD::Options(kDisplayDefault);
        return keywords;
    }
};
