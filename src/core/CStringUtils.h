#pragma once

#include <cwchar>

// Small helpers on C strings and Pascal strings (a length byte followed by at
// most 255 bytes of text).

extern "C" {

// Writes value with "%d" into buffer (at least 12 bytes); answers buffer.
char* num2String(int value, char* buffer);

// Writes value, widened to double, with "%9.4f" into buffer; answers buffer.
// The buffer must hold 48 bytes, enough for any float.
char* float2String(float value, char* buffer);

// True when no run of consecutive ASCII digits in text is longer than
// maxDigits. Any other byte ends a run; an empty or null text is valid.
bool validateRangeValues(const char* text, int maxDigits);

// Converts text to multibyte text (at most 135 bytes, in the current locale)
// and answers the number at its start as atoi reads it: leading white space,
// an optional sign, digits; 0 when there are none. A value beyond the range
// of int answers the nearest end of the range.
int wtoi(const wchar_t* text);

// Writes the length byte and the bytes of text into pascal (256 bytes);
// answers pascal. Text beyond 255 bytes is cut.
unsigned char* ctoPStr(const char* text, unsigned char* pascal);

// Copies the counted bytes of pascal into text (256 bytes) and terminates
// them; answers text.
char* ptoCStr(const unsigned char* pascal, char* text);
}
