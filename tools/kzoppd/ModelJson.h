#pragma once

// The parse of a PPD as one JSON object: header, errors, pages, groups,
// controls and shortcuts, every element reported in model order.

#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

class KZOPPD;

// Writes the model as JSON to out, walked under display options 3 (every element);
// the display options are as they were afterwards. The text is that of one JSON
// object dumped with an indent of 2, but it is written one element at a time: the
// JSON of the whole model is never held at once.
void WriteModelJson(KZOPPD& model, std::ostream& out);

// Bytes as a JSON string in which each byte is the code point of its value
// (the bytes read as ISO Latin-1), so any bytes give valid UTF-8 and survive.
nlohmann::ordered_json BytesJson(std::string_view bytes);
