#pragma once

// The values the tools give to a model's controls: --set KEY=VALUE on the command
// line, or --set-from KEY=FILE, which reads the value from FILE ("-": standard
// input) so that a password need not stand in the argument list, where every local
// user sees it. No message ever shows a value.

#include <optional>
#include <string>
#include <vector>

class KZOPPD;

struct SetValue {
    std::string keyword; // the control keyword, with its asterisk
    std::string value;   // bytes, checked to be UTF-8
};

// The longest value --set-from reads.
inline constexpr std::size_t kSetValueFileLimit = 64 * 1024;

// Adds the value of option ("--set" or "--set-from") with its argument to values.
// False, with a message in error that names the option and the key but never the
// value, when the argument is not KEY=..., the file cannot be read, or the value is
// not UTF-8. A value read from a file loses one final line end ("\n" or "\r\n").
bool ReadSetValue(const std::string& option, const std::string& argument,
                  std::vector<SetValue>& values, std::string& error);

// Gives each value, in order, to the control of its keyword among all controls
// (whatever the display options, which are as they were afterwards), through
// SetCurrentControlWithCFString. False, with error naming the keyword, at the first
// keyword that names no control; the values before it are given.
bool ApplySetValues(KZOPPD& model, const std::vector<SetValue>& values, std::string& error);
