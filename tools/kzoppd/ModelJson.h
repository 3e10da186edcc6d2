#pragma once

// The parse of a PPD as one JSON object: header, errors, pages, groups,
// controls and shortcuts, every element reported in model order.

#include <nlohmann/json.hpp>

#include <string_view>

class KZOPPD;

// The model as JSON, walked under display options 3 (every element); the display
// options are as they were afterwards.
nlohmann::ordered_json ModelJson(KZOPPD& model);

// Bytes as a JSON string in which each byte is the code point of its value
// (the bytes read as ISO Latin-1), so any bytes give valid UTF-8 and survive.
nlohmann::ordered_json BytesJson(std::string_view bytes);
