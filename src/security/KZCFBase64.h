#pragma once

// Base64 between the foundation's data and strings, and the same on plain bytes.

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The encoding of the bytes, without line breaks; empty for no bytes.
std::string Base64EncodeBytes(std::span<const uint8_t> bytes);

// The bytes of an encoded text: a text of three characters or fewer gives no bytes; one or
// two trailing "=" are dropped; a character outside the alphabet counts as zero bits.
std::vector<uint8_t> Base64DecodeText(std::string_view text);

// A new string holding the encoding of `data` (empty for empty data); null without data.
platform::StringRef KZCFBase64CreateEncodedString(const platform::DataRef& data);

// New data decoded from `text` as Base64DecodeText does; null without a text.
platform::DataRef KZCFBase64CreateDecodedData(const platform::StringRef& text);
