#pragma once

// kzoppd why: why a choice of a PPD is not available, and what to change.
//
//   kzoppd why [--accept NAME]... [--parse-options N] [--set KEY=VALUE]... [--json]
//              FILE.ppd '*Keyword=Option'
//
// The model is built as dump builds it (the session's parse under display
// options 0, then display options 3, then each --set in order). The answer is
// the conflict explanation of the choice: exit 0 when it is allowed, 1 when it
// is blocked, 2 for bad input (arguments, an unreadable file, a keyword that
// is no choice or boolean option of the PPD, an option the keyword does not
// offer). The JSON form is described in docs/kzoppd-why.md.

// Runs the subcommand; argv[1] is "why". Answers the exit status.
int WhyCommand(int argc, char** argv);

// The subcommand's usage line, without a line end, for the tool's usage text.
extern const char* const kWhyUsage;
