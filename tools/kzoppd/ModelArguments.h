#pragma once

// The options with which dump and why build a model: the printer names it must
// accept, the parse options, and the values --set and --set-from give to its
// controls; and the model built from them.

#include "SetValues.h"
#include "ToolModel.h"

#include <memory>
#include <string>
#include <vector>

struct ModelArguments {
    std::vector<std::string> accepted;
    int parseOptions = kParseEverything;
    std::vector<SetValue> settings;
};

enum class ArgumentRead {
    kNotModelOption, // argv[i] is not one of these options (or has no value)
    kRead,           // read into the arguments; i is at its value
    kBad,            // refused, with a message on standard error
};

// Reads argv[i] when it is --accept, --parse-options, --set or --set-from with a
// value after it, advancing i to the value.
ArgumentRead ReadModelArgument(int argc, char** argv, int& i, ModelArguments& arguments);

// The model of file as the session parses it, then each value set in order. Null,
// with the reason on standard error, when a value names no control.
std::unique_ptr<KZOPPD> BuildModel(const std::string& file, const ModelArguments& arguments);
