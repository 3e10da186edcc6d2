/*
 * Reads the shared model options one at a time into a ModelArguments, and later parses the PPD
 * with them and applies the collected values to the result.
 */
#include "ModelArguments.h"

#include <cstdlib>
#include <iostream>

ArgumentRead ReadModelArgument(int argc, char** argv, int& i, ModelArguments& arguments) {
    const std::string arg = argv[i];
    // The last argument can have no value after it, so even an option's own name is left to the
    // caller here.
    if (i + 1 >= argc)
        return ArgumentRead::kNotModelOption;
    if (arg == "--accept") {
        arguments.accepted.emplace_back(argv[++i]);
    } else if (arg == "--parse-options") {
        const char* text = argv[++i];
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        // "12x" leaves end at the x and an empty text leaves it at the start; both are refused.
        if (*end != '\0' || end == text) {
            std::cerr << "kzoppd: --parse-options needs a number, not '" << text << "'\n";
            return ArgumentRead::kBad;
        }
        arguments.parseOptions = static_cast<int>(value);
    } else if (arg == "--set" || arg == "--set-from") {
        std::string error;
        if (!ReadSetValue(arg, argv[++i], arguments.settings, error)) {
            std::cerr << "kzoppd: " << error << "\n";
            return ArgumentRead::kBad;
        }
    } else {
        return ArgumentRead::kNotModelOption;
    }
    return ArgumentRead::kRead;
}

std::unique_ptr<KZOPPD> BuildModel(const std::string& file, const ModelArguments& arguments) {
    std::unique_ptr<KZOPPD> model =
        ParseModel(file, static_cast<_PARSE_OPTIONS_>(arguments.parseOptions), arguments.accepted);
    std::string error;
    // A value that cannot be applied drops the whole model, so no caller gets a half-set one.
    if (!ApplySetValues(*model, arguments.settings, error)) {
        std::cerr << "kzoppd: " << error << "\n";
        return nullptr;
    }
    return model;
}
