#pragma once

#include <string_view>

// Whether name can be a CUPS queue's name: not empty, at most 127 bytes, and
// none of the bytes that CUPS keeps out of names (blanks, control bytes, "/",
// "\", "?", "'", '"', "#"), so that it names one queue and nothing else in the
// requests made with it.
bool IsCupsQueueName(std::string_view name);
