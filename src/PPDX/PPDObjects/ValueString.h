#pragma once

// Conversions between the Unicode value strings the controls exchange and the
// 8-bit text they hold.

#include "platform/foundation/String.h"

#include <string>
#include <string_view>

// A new Unicode string of 7-bit text.
platform::StringRef NewValueString(std::string_view text);

// The value as 8-bit text in the system encoding, as CString converts it: "" for a
// null value or one the encoding cannot represent.
std::string ValueText(const platform::String* value);

// True when the value's first characters are prefix (ASCII), ignoring case.
bool ValueBeginsWithIgnoringCase(const platform::String* value, std::string_view prefix);

// A new Unicode string of 8-bit text in the system encoding; text the encoding
// cannot decode is read as ISO Latin-1, so a name is never lost.
platform::StringRef NewSystemString(const char* text);
