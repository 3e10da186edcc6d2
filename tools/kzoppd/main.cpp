// kzoppd: inspect and lint a PPD the way the print dialog reads it.
//
//   kzoppd dump [--accept NAME]... [--parse-options N] [--set KEY=VALUE]... FILE.ppd
//   kzoppd lint FILE.ppd
//
// dump prints the model as one JSON object; lint prints the parse errors and
// exits 0 for a valid PPD, 1 for an invalid one and 2 when the file cannot be
// read.

#include "ModelJson.h"
#include "ToolSupport.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/PPDXControl.h"
#include "PPDX/PPDXErrorObj.h"
#include "PPDX/PPDXErrors.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;

void usage() {
    std::cerr << "usage: kzoppd dump [--accept NAME]... [--parse-options N] "
                 "[--set KEY=VALUE]... FILE.ppd\n"
                 "       kzoppd lint FILE.ppd\n";
}

struct DumpOptions {
    std::vector<std::string> accepted;
    int parseOptions = kParseEverything;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string file;
};

// A directory opens like a file but reads nothing: it counts as unreadable.
bool readable(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// While the model is built, the parser's own diagnostic lines (the encoding line of
// a UTF-8 PPD) go to standard error, so that standard output holds only our report.
class StdoutToStderr {
public:
    StdoutToStderr() : mSaved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        if (mSaved >= 0)
            dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~StdoutToStderr() {
        std::fflush(stdout);
        if (mSaved >= 0) {
            dup2(mSaved, STDOUT_FILENO);
            close(mSaved);
        }
    }
    StdoutToStderr(const StdoutToStderr&) = delete;
    StdoutToStderr& operator=(const StdoutToStderr&) = delete;

private:
    int mSaved;
};

// Parses the PPD as the session does: under display options 0.
std::unique_ptr<KZOPPD> parseModel(const std::string& file, int parseOptions,
                                   const std::vector<std::string>& accepted) {
    platform::ArrayRef names;
    if (!accepted.empty()) {
        std::vector<platform::ValueRef> values;
        for (const std::string& name : accepted)
            if (platform::StringRef text = platform::String::fromUtf8(name))
                values.push_back(text);
        names = platform::Array::create(std::move(values));
    }
    const ScopedDisplayOptions session(kDisplayDefault);
    StdoutToStderr quiet;
    return std::make_unique<KZOPPD>(file, static_cast<_PARSE_OPTIONS_>(parseOptions), names.get());
}

std::optional<DumpOptions> parseDumpArguments(int argc, char** argv) {
    DumpOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--accept" && hasValue) {
            options.accepted.emplace_back(argv[++i]);
        } else if (arg == "--parse-options" && hasValue) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || end == argv[i]) {
                std::cerr << "kzoppd: --parse-options needs a number, not '" << argv[i] << "'\n";
                return std::nullopt;
            }
            options.parseOptions = static_cast<int>(value);
        } else if (arg == "--set" && hasValue) {
            const std::string setting = argv[++i];
            const std::size_t equals = setting.find('=');
            if (equals == std::string::npos || equals == 0) {
                std::cerr << "kzoppd: --set needs KEY=VALUE, not '" << setting << "'\n";
                return std::nullopt;
            }
            options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (!arg.empty() && arg[0] != '-' && options.file.empty()) {
            options.file = arg;
        } else {
            std::cerr << "kzoppd: unexpected argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    if (options.file.empty()) {
        std::cerr << "kzoppd: no PPD file given\n";
        return std::nullopt;
    }
    return options;
}

int dump(int argc, char** argv) {
    std::optional<DumpOptions> options = parseDumpArguments(argc, argv);
    if (!options) {
        usage();
        return kExitUsage;
    }
    if (!readable(options->file)) {
        std::cerr << "kzoppd: cannot read " << options->file << "\n";
        return kExitUnreadable;
    }
    std::unique_ptr<KZOPPD> model =
        parseModel(options->file, options->parseOptions, options->accepted);

    // Each value goes to the control of that keyword, looked up among all controls.
    {
        const ScopedDisplayOptions everything(kDisplayEverything);
        for (const auto& [keyword, value] : options->settings) {
            PPDXControl* control =
                model->GetControls() ? model->GetControls()->Lookup(keyword.c_str()) : nullptr;
            platform::StringRef text = platform::String::fromUtf8(value);
            if (!control || !text) {
                std::cerr << "kzoppd: " << (control ? "value of " : "no control ") << keyword
                          << (control ? " is not UTF-8" : " in the PPD") << "\n";
                return kExitUsage;
            }
            control->SetCurrentControlWithCFString(text.get());
        }
    }

    std::cout << ModelJson(*model).dump(2) << "\n";
    return 0;
}

int lint(int argc, char** argv) {
    if (argc != 3) {
        usage();
        return kExitUsage;
    }
    const std::string file = argv[2];
    if (!readable(file)) {
        std::cerr << "kzoppd: cannot read " << file << "\n";
        return kExitUnreadable;
    }
    std::unique_ptr<KZOPPD> model = parseModel(file, kParseEverything, {});

    const PPDXErrors* errors = model->GetErrors();
    const int count = errors ? errors->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const PPDXErrorObj* error = errors->At(i);
        std::printf("%s: error %d (%s)", file.c_str(), error->Code(),
                    error->IsFatal() ? "fatal" : "not fatal");
        if (error->Keyword())
            std::printf(" %s", error->Keyword());
        if (error->Description())
            std::printf(": %s", error->Description());
        std::printf("\n");
    }
    const bool valid = model->IsValidPPD();
    std::printf("%s: %d error%s, %s\n", file.c_str(), count, count == 1 ? "" : "s",
                valid ? "valid PPD" : "not a valid PPD");
    return valid ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Job notes' saved values need the settings' pass phrase: KZOPDE_SETTINGS first,
    // the bundle built beside the tool last.
    UseSettingsOf(OpenBuiltBundle());
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump")
        return dump(argc, argv);
    if (command == "lint")
        return lint(argc, argv);
    usage();
    return kExitUsage;
}
