#pragma once

// The stand-in's record of what it received and answered: one JSON object a
// line, appended to the file KZO_JOBPROPS_RECORD names (nothing is recorded
// when it is unset). Every line is one write, so lines never mix.

#include <nlohmann/json.hpp>

void Record(const nlohmann::json& event);
