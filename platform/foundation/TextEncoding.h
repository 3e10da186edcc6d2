#pragma once

// The 8-bit text encodings the system reads and writes, conversions between them
// and Unicode (UTF-16), and the process-wide system and application encodings.
//
// Conversions are strict: a byte sequence that is not valid in the source
// encoding, or a character the target encoding cannot represent, makes the whole
// conversion fail (std::nullopt). Nothing is transliterated, replaced or skipped.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class TextEncoding {
    MacRoman,    // Mac OS Roman
    Iso8859_1,   // ISO 8859-1, Latin-1
    Iso8859_2,   // ISO 8859-2, Latin-2
    Iso8859_9,   // ISO 8859-9, Latin-5
    ShiftJis,    // Shift JIS (the Windows-31J form: ASCII bytes are ASCII)
    Windows1252, // Windows code page 1252
    Utf8,
};

// A short, stable name for the encoding ("MacRoman", "ISO-8859-1", ...).
const char* textEncodingName(TextEncoding encoding);

// The encoding named by a locale code set (nl_langinfo(CODESET) or an iconv name
// such as "UTF-8", "ISO-8859-1", "CP1252"), compared ignoring case; nullopt for a
// code set that is not one of ours.
std::optional<TextEncoding> textEncodingForCodeset(std::string_view codeset);

// Decodes bytes in the encoding to UTF-16; nullopt when a byte sequence is invalid.
std::optional<std::u16string> decodeText(std::string_view bytes, TextEncoding encoding);

// Encodes UTF-16 text in the encoding; nullopt when a character cannot be
// represented (or the text holds an unpaired surrogate).
std::optional<std::string> encodeText(std::u16string_view text, TextEncoding encoding);

// Re-encodes bytes from one encoding to another; nullopt when either step fails.
std::optional<std::string> convertText(std::string_view bytes, TextEncoding from, TextEncoding to);

// The process-wide encoding of C text handed to and taken from the system
// (8-bit display names, text of the host's C interfaces). Defaults to the code set
// of the user's locale (LC_ALL / LC_CTYPE / LANG), or UTF-8 when that is not one of
// ours. Not thread-safe against concurrent setting; reading is safe.
TextEncoding systemEncoding();
void setSystemEncoding(TextEncoding encoding);

// The process-wide encoding of the application's 8-bit text (paths, addresses,
// control texts given as bytes). Same default as systemEncoding().
TextEncoding applicationEncoding();
void setApplicationEncoding(TextEncoding encoding);

// The encoding both defaults come from: the locale's code set, else UTF-8.
TextEncoding localeEncoding();

} // namespace platform
