// kzoppd: inspect and lint a PPD the way the print dialog reads it.
//
//   kzoppd dump [--accept NAME]... [--parse-options N] [--set KEY=VALUE]...
//               [--set-from KEY=FILE]... FILE.ppd
//   kzoppd lint FILE.ppd
//   kzoppd why ... FILE.ppd '*Keyword=Option'   (WhyCommand.h)
//
// dump prints the model as one JSON object; lint prints the parse errors and
// exits 0 for a valid PPD, 1 for an invalid one and 2 when the file cannot be
// read; why explains whether a choice is available and what to change. --set-from
// reads the value from FILE ("-": standard input).
//
// Every subcommand exits 2, with a message, for a usage error, a file it cannot
// read and a settings file that is named (KZOPDE_SETTINGS) or there but cannot be
// used.

#include "ModelArguments.h"
#include "ModelJson.h"
#include "ToolModel.h"
#include "ToolSupport.h"
#include "WhyCommand.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDXErrorObj.h"
#include "PPDX/PPDXErrors.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;

void usage() {
    std::cerr << "usage: kzoppd dump [--accept NAME]... [--parse-options N] "
                 "[--set KEY=VALUE]... [--set-from KEY=FILE]... FILE.ppd\n"
                 "       kzoppd lint FILE.ppd\n"
                 "       "
              << kWhyUsage << "\n";
}

struct DumpOptions {
    ModelArguments model;
    std::string file;
};

std::optional<DumpOptions> parseDumpArguments(int argc, char** argv) {
    DumpOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const ArgumentRead read = ReadModelArgument(argc, argv, i, options.model);
        if (read == ArgumentRead::kBad)
            return std::nullopt;
        if (read == ArgumentRead::kRead)
            continue;
        if (!arg.empty() && arg[0] != '-' && options.file.empty()) {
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

// False, with a message, when file is not a PPD the tool can read.
bool checkReadable(const std::string& file) {
    const std::string problem = InputFileProblem(file);
    if (problem.empty())
        return true;
    std::cerr << "kzoppd: cannot read " << file << ": " << problem << "\n";
    return false;
}

int dump(int argc, char** argv) {
    std::optional<DumpOptions> options = parseDumpArguments(argc, argv);
    if (!options) {
        usage();
        return kExitUsage;
    }
    if (!checkReadable(options->file))
        return kExitUnreadable;
    std::unique_ptr<KZOPPD> model = BuildModel(options->file, options->model);
    if (!model)
        return kExitUsage;
    WriteModelJson(*model, std::cout);
    std::cout << "\n";
    return std::cout.flush() ? 0 : kExitUnreadable;
}

int lint(int argc, char** argv) {
    if (argc != 3) {
        usage();
        return kExitUsage;
    }
    const std::string file = argv[2];
    if (!checkReadable(file))
        return kExitUnreadable;
    std::unique_ptr<KZOPPD> model = ParseModel(file, kParseEverything, {});

    const PPDXErrors* errors = model->GetErrors();
    const int count = errors ? errors->Count() : 0;
    if (errors) {
        for (const PPDXErrorObj* error : errors->All()) {
            std::printf("%s: error %d (%s)", file.c_str(), error->Code(),
                        error->IsFatal() ? "fatal" : "not fatal");
            if (error->Keyword())
                std::printf(" %s", error->Keyword());
            if (error->Description())
                std::printf(": %s", error->Description());
            std::printf("\n");
        }
    }
    const bool valid = model->IsValidPPD();
    std::printf("%s: %d error%s, %s\n", file.c_str(), count, count == 1 ? "" : "s",
                valid ? "valid PPD" : "not a valid PPD");
    return valid ? 0 : 1;
}

struct Subcommand {
    std::string_view name;
    int (*run)(int argc, char** argv);
};

// One entry per subcommand; each takes the whole command line.
constexpr Subcommand kSubcommands[] = {
    {"dump", dump},
    {"lint", lint},
    {"why", WhyCommand},
};

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    for (const Subcommand& subcommand : kSubcommands) {
        if (command != subcommand.name)
            continue;
        // Job notes' saved values need the settings' pass phrase: KZOPDE_SETTINGS
        // first, the bundle built beside the tool last.
        if (const std::string error = UseSettingsOf(OpenBuiltBundle()); !error.empty()) {
            std::cerr << "kzoppd: " << error << "\n";
            return kExitUsage;
        }
        return subcommand.run(argc, argv);
    }
    usage();
    return kExitUsage;
}
