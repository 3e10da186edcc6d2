#pragma once

// Decoding of a PPD's 8-bit translation strings into Unicode, and the way back to
// the system's 8-bit text. Start here for the PPD's encodings.
//
// The converter knows encodings, not documents: the two forms that read a
// document's *LanguageEncoding (the constructor from a document and
// GetPPDEncoding) are defined with the document, in PPDX/PPDX.cpp; everything
// else is in TextConverter.cpp.

#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"

#include <cstdint>
#include <string>

class PPDX;

// The text encoding values *LanguageEncoding names map to.
using PPDTextEncoding = std::uint32_t;

constexpr PPDTextEncoding kPPDEncodingMacStandard = 0;
constexpr PPDTextEncoding kPPDEncodingISOLatin1 = 0x201;
constexpr PPDTextEncoding kPPDEncodingISOLatin2 = 0x202;
constexpr PPDTextEncoding kPPDEncodingISOLatin5 = 0x209;
constexpr PPDTextEncoding kPPDEncodingWindowsANSI = 0x500;
constexpr PPDTextEncoding kPPDEncodingShiftJIS = 0xA01;
// UTF-8 as a text encoding value (Unicode, UTF-8 form).
constexpr PPDTextEncoding kPPDEncodingUTF8 = 0x08000100;
// A name that is not in the table.
constexpr PPDTextEncoding kPPDEncodingUnknown = 0xFFFF;

class TextConverter {
public:
    // A converter for the translations of a PPD in the given encoding.
    explicit TextConverter(PPDTextEncoding inputEncoding);
    // A converter for the document's *LanguageEncoding.
    explicit TextConverter(const PPDX& document);
    virtual ~TextConverter();

    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // The encoding value of a *LanguageEncoding name, compared exactly
    // ("ISOLatin1", "MacStandard", ...); kPPDEncodingUnknown for any other name or
    // none. "UTF-8" also writes the encoding chosen for it to standard output.
    static PPDTextEncoding LanguageStringToEncoding(const char* name);

    // LanguageStringToEncoding of the document's *LanguageEncoding.
    static PPDTextEncoding GetPPDEncoding(const PPDX& document);

    // The encoding the PPD's translations are read in.
    PPDTextEncoding InputEncoding() const { return mInputEncoding; }

    // Decodes a translation: hexadecimal substrings are replaced by their bytes
    // (DehexBufferFill), the text is cut at the first NUL and decoded in the input
    // encoding. Text that cannot be decoded is read as ISO 8859-1, so the answer
    // is never null. No text answers an empty string.
    platform::StringRef ConvertToCFString(const char* text);

    // Copies text to out, replacing every well-formed hexadecimal substring
    // ("<4D 65>") by the bytes it encodes; a malformed one and everything after
    // it are copied unchanged. Answers the number of bytes written counting a
    // terminating NUL (out itself holds the bytes without it).
    static int DehexBufferFill(const char* text, std::string& out);

    // Writes text in the system encoding, NUL-terminated, into buffer of size
    // bytes. When it cannot be represented or does not fit, writes "Translation
    // Error" cut to the buffer and answers false.
    static bool CFStringToCstring(const platform::String& text, char* buffer, int size);

private:
    PPDTextEncoding mInputEncoding = kPPDEncodingUnknown;
};
