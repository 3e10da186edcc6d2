#include "PPDUtils/TextConverter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace {

bool isHexBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The value of a digit of a hexadecimal substring; the closing ">" counts as 0.
unsigned hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return 0;
}

// The platform encoding that decodes a PPD encoding value. Values outside the
// table (an unknown name, UTF-8) are read as UTF-8.
platform::TextEncoding platformEncoding(PPDTextEncoding encoding) {
    switch (encoding) {
    case kPPDEncodingISOLatin1:
        return platform::TextEncoding::Iso8859_1;
    case kPPDEncodingISOLatin2:
        return platform::TextEncoding::Iso8859_2;
    case kPPDEncodingISOLatin5:
        return platform::TextEncoding::Iso8859_9;
    case kPPDEncodingShiftJIS:
        return platform::TextEncoding::ShiftJis;
    case kPPDEncodingMacStandard:
        return platform::TextEncoding::MacRoman;
    case kPPDEncodingWindowsANSI:
        return platform::TextEncoding::Windows1252;
    default:
        return platform::TextEncoding::Utf8;
    }
}

} // namespace

TextConverter::TextConverter(PPDTextEncoding inputEncoding) : mInputEncoding(inputEncoding) {}

TextConverter::~TextConverter() = default;

PPDTextEncoding TextConverter::LanguageStringToEncoding(const char* name) {
    struct Entry {
        const char* name;
        PPDTextEncoding encoding;
    };
    static constexpr Entry kTable[] = {
        {"ISOLatin1", kPPDEncodingISOLatin1},     {"ISOLatin2", kPPDEncodingISOLatin2},
        {"ISOLatin5", kPPDEncodingISOLatin5},     {"JIS83-RKSJ", kPPDEncodingShiftJIS},
        {"MacStandard", kPPDEncodingMacStandard}, {"WindowsANSI", kPPDEncodingWindowsANSI},
    };
    if (!name) {
        return kPPDEncodingUnknown;
    }
    for (const auto& entry : kTable) {
        if (std::strcmp(name, entry.name) == 0) {
            return entry.encoding;
        }
    }
    if (std::strcmp(name, "UTF-8") == 0) {
        // The platform's nearest encoding for UTF-8 text is UTF-8 itself.
        PPDTextEncoding encoding = kPPDEncodingUTF8;
        std::printf("CFStringGetMostCompatibleMacStringEncoding theEncoding = %x (%d)\n",
                    static_cast<unsigned>(encoding), static_cast<int>(encoding));
        std::fflush(stdout);
        return encoding;
    }
    return kPPDEncodingUnknown;
}

int TextConverter::DehexBufferFill(const char* text, std::string& out) {
    out.clear();
    std::string_view rest = text ? std::string_view(text) : std::string_view();
    std::size_t copied = 0; // first byte of rest not yet written to out
    for (;;) {
        std::size_t open = rest.find('<', copied);
        if (open == std::string_view::npos) {
            break;
        }
        // The substring ends at the first ">" after its "<"; a ">" earlier in the
        // text is ordinary text.
        std::size_t close = rest.find('>', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        // The text before the substring and its bytes go straight to out, and
        // are taken back when the substring turns out malformed. A blank just
        // before the ">" lets the ">" itself be read as a digit, so "<4 >" is
        // the byte 0x40 and "<41 >" is malformed.
        const std::size_t mark = out.size();
        out.append(rest.substr(copied, open - copied));
        bool wellFormed = true;
        bool pending = false; // a high digit waits for its low one
        unsigned high = 0;
        for (std::size_t p = open + 1; p < close; ++p) {
            while (isHexBlank(rest[p])) {
                ++p;
            }
            if (!isHexDigit(rest[p]) && rest[p] != '>') {
                wellFormed = false;
                break;
            }
            if (pending) {
                out += static_cast<char>(high << 4 | hexValue(rest[p]));
            } else {
                high = hexValue(rest[p]);
            }
            pending = !pending;
        }
        if (!wellFormed || pending) {
            out.resize(mark);
            break;
        }
        copied = close + 1;
    }
    out.append(rest.substr(copied));
    return static_cast<int>(out.size()) + 1;
}

platform::StringRef TextConverter::ConvertToCFString(const char* text) {
    if (!text) {
        return platform::String::create();
    }
    try {
        // Every translation of a document passes through here: the buffer for
        // the decoded bytes is kept from call to call.
        thread_local std::string bytes;
        DehexBufferFill(text, bytes);
        // A decoded 0 byte ends the text.
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
        auto string = platform::String::fromBytes(bytes, platformEncoding(mInputEncoding));
        if (!string) {
            // Bytes the encoding does not define (an invalid Shift JIS sequence,
            // say) are kept as ISO 8859-1, which decodes every byte.
            string = platform::String::fromBytes(bytes, platform::TextEncoding::Iso8859_1);
        }
        return string;
    } catch (const std::bad_alloc&) {
        return platform::String::fromUtf8("Out Of Memory");
    }
}

bool TextConverter::CFStringToCstring(const platform::String& text, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return false;
    }
    auto bytes = text.toBytes(platform::systemEncoding());
    if (bytes && bytes->size() < static_cast<std::size_t>(size)) {
        std::memcpy(buffer, bytes->data(), bytes->size());
        buffer[bytes->size()] = '\0';
        return true;
    }
    static constexpr char kTranslationError[] = "Translation Error";
    std::size_t length =
        std::min(std::strlen(kTranslationError), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, kTranslationError, length);
    buffer[length] = '\0';
    return false;
}
