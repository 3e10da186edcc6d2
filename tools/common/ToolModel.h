#pragma once

// The option model as the tools build it: parsed as the session parses it, with the
// parser's own diagnostic lines kept off the tools' reports.

#include "PPDX/KZOPPD.h"

#include <memory>
#include <string>
#include <vector>

// Parses the PPD at path under display options 0, as the session does; the
// display options are as they were afterwards. accepted are the *PCFileName values
// the PPD must hold one of (none: no test; a name that is not UTF-8 is the caller's
// to refuse). The parser's diagnostic lines (the encoding line of a UTF-8 PPD) go to
// standard error, so that standard output holds only the tool's report.
std::unique_ptr<KZOPPD> ParseModel(const std::string& path, _PARSE_OPTIONS_ options,
                                   const std::vector<std::string>& accepted);

// True when the model could not read its PPD file (the parse reported
// kPPDXErrFileUnreadable).
bool PPDWasUnreadable(const KZOPPD& model);
