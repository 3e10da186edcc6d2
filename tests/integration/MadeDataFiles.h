#pragma once

// The PostScript data files a kzojob run names in its output, so that a test
// removes them even when the run failed or its answer is not the JSON expected.

#include "pde/KZOJobTicket.h"

#include <regex>
#include <string>
#include <vector>

inline void RememberDataFilesIn(const std::string& output, std::vector<std::string>& made) {
    // A dot of the prefix matches itself among the others.
    static const std::regex kDataFile(std::string(KZOJobTicket::kDataFilePrefix) + "[0-9A-Fa-f-]+");
    for (std::sregex_iterator it(output.begin(), output.end(), kDataFile), end; it != end; ++it)
        made.push_back(it->str());
}
