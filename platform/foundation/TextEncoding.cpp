/*
 * Converts text between seven 8-bit encodings and UTF-16, and holds the two process-wide encoding
 * settings. UTF-8 goes to the Utf.h functions and ISO 8859-1 is mapped directly, while the other
 * encodings use iconv converters cached per thread. Converting from one encoding to another passes
 * through UTF-16, so both steps must succeed. The two settings are separate atomics that start
 * from the locale's encoding, which is worked out once.
 */
#include "platform/foundation/TextEncoding.h"

#include "platform/foundation/Utf.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <strings.h>

namespace platform {

namespace {

struct EncodingInfo {
    TextEncoding encoding;
    const char* name;  // our name
    const char* iconv; // the glibc iconv name
};

// Holds a row for each TextEncoding value. UTF-8 must stay last, since infoFor() falls back to the
// last row, and the row count sizes the cache in converter().
constexpr std::array<EncodingInfo, 7> kEncodings{{
    {TextEncoding::MacRoman, "MacRoman", "MACINTOSH"},
    {TextEncoding::Iso8859_1, "ISO-8859-1", "ISO-8859-1"},
    {TextEncoding::Iso8859_2, "ISO-8859-2", "ISO-8859-2"},
    {TextEncoding::Iso8859_9, "ISO-8859-9", "ISO-8859-9"},
    {TextEncoding::ShiftJis, "Shift_JIS", "CP932"},
    {TextEncoding::Windows1252, "Windows-1252", "CP1252"},
    {TextEncoding::Utf8, "UTF-8", "UTF-8"},
}};

const EncodingInfo& infoFor(TextEncoding encoding) {
    for (const auto& info : kEncodings) {
        if (info.encoding == encoding) {
            return info;
        }
    }
    return kEncodings.back();
}

// One open converter, reset before every use. Opening a converter is the costly
// part, so each thread keeps one per encoding and direction.
class Converter {
public:
    // Opening can fail, for instance when iconv does not know the encoding. The handle is then
    // (iconv_t)-1, so callers check valid() before run().
    Converter(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(mHandle);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of input; false on an invalid or unrepresentable sequence,
    // and also when iconv reports a lossy ("irreversible") mapping.
    bool run(const char* input, std::size_t inputSize, std::string& output) {
        // Returns the converter to its initial state, because an earlier run that failed midway
        // may have left a shift state behind.
        iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
        // A starting size, not a limit: 3 input bytes get 28 bytes of output, and the loop doubles
        // that when it runs out.
        output.assign(inputSize * 4 + 16, '\0');
        char* in = const_cast<char*>(input);
        std::size_t inLeft = inputSize;
        // Kept as an offset rather than a pointer, since growing the string can move its buffer.
        std::size_t used = 0;
        for (;;) {
            char* out = output.data() + used;
            std::size_t outLeft = output.size() - used;
            // While in is set this converts input; once it is null the call only writes out
            // pending shift bytes. Both phases share the growth and error handling below.
            std::size_t result = in ? iconv(mHandle, &in, &inLeft, &out, &outLeft)
                                    : iconv(mHandle, nullptr, nullptr, &out, &outLeft);
            used = output.size() - outLeft;
            if (result == static_cast<std::size_t>(-1)) {
                // Only a full output buffer is worth another try. An invalid sequence (EILSEQ) or
                // one cut off at the end of the input (EINVAL) fails the run.
                if (errno != E2BIG) {
                    return false;
                }
                // iconv has already moved in and inLeft past what it converted, so the next turn
                // carries on from there.
                output.resize(output.size() * 2);
                continue;
            }
            if (result != 0) {
                return false;
            }
            if (!in) {
                break;
            }
            in = nullptr; // flush any shift state
        }
        output.resize(used);
        return true;
    }

private:
    iconv_t mHandle;
};

// The slot is twice the enum value, plus one for decoding: ShiftJis is 4, so it encodes with slot
// 8 and decodes with slot 9. This needs enum values that run from 0 without gaps. A converter that
// failed to open stays cached as well. The reference belongs to the calling thread and must not be
// passed to another.
Converter& converter(TextEncoding encoding, bool toUnicode) {
    thread_local std::array<std::unique_ptr<Converter>, 2 * kEncodings.size()> cache;
    auto index = static_cast<std::size_t>(encoding) * 2 + (toUnicode ? 1 : 0);
    if (!cache[index]) {
        const char* name = infoFor(encoding).iconv;
        // Naming the byte order keeps iconv from writing a byte order mark; decodeText() and
        // encodeText() handle the low byte first to match.
        cache[index] = toUnicode ? std::make_unique<Converter>("UTF-16LE", name)
                                 : std::make_unique<Converter>(name, "UTF-16LE");
    }
    return *cache[index];
}

// Reads the code set from a locale object of its own, so the current locale of the process is not
// changed.
TextEncoding computeLocaleEncoding() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return TextEncoding::Utf8;
    }
    const char* codeset = nl_langinfo_l(CODESET, locale);
    auto encoding = codeset ? textEncodingForCodeset(codeset) : std::nullopt;
    // The codeset string belongs to the locale, so the lookup has to come before this call.
    freelocale(locale);
    return encoding.value_or(TextEncoding::Utf8);
}

std::atomic<TextEncoding>& systemSetting() {
    static std::atomic<TextEncoding> setting{localeEncoding()};
    return setting;
}

std::atomic<TextEncoding>& applicationSetting() {
    static std::atomic<TextEncoding> setting{localeEncoding()};
    return setting;
}

} // namespace

const char* textEncodingName(TextEncoding encoding) {
    return infoFor(encoding).name;
}

std::optional<TextEncoding> textEncodingForCodeset(std::string_view codeset) {
    struct Alias {
        const char* name;
        TextEncoding encoding;
    };
    static constexpr Alias kAliases[] = {
        {"UTF-8", TextEncoding::Utf8},
        {"UTF8", TextEncoding::Utf8},
        {"ISO-8859-1", TextEncoding::Iso8859_1},
        {"ISO8859-1", TextEncoding::Iso8859_1},
        {"LATIN1", TextEncoding::Iso8859_1},
        {"ISO-8859-2", TextEncoding::Iso8859_2},
        {"ISO8859-2", TextEncoding::Iso8859_2},
        {"LATIN2", TextEncoding::Iso8859_2},
        {"ISO-8859-9", TextEncoding::Iso8859_9},
        {"ISO8859-9", TextEncoding::Iso8859_9},
        {"LATIN5", TextEncoding::Iso8859_9},
        {"SHIFT_JIS", TextEncoding::ShiftJis},
        {"SJIS", TextEncoding::ShiftJis},
        {"CP932", TextEncoding::ShiftJis},
        {"WINDOWS-31J", TextEncoding::ShiftJis},
        {"CP1252", TextEncoding::Windows1252},
        {"WINDOWS-1252", TextEncoding::Windows1252},
        {"MACINTOSH", TextEncoding::MacRoman},
        {"MAC", TextEncoding::MacRoman},
        {"MACROMAN", TextEncoding::MacRoman},
    };
    for (const auto& alias : kAliases) {
        std::string_view name = alias.name;
        // Comparing sizes first keeps "ISO-8859-1" from matching the start of "ISO-8859-15", and
        // keeps strncasecmp within codeset, which need not end in a null.
        if (name.size() == codeset.size() &&
            strncasecmp(name.data(), codeset.data(), name.size()) == 0) {
            return alias.encoding;
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> decodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        return utf8ToUtf16(bytes);
    }
    if (encoding == TextEncoding::Iso8859_1) {
        // Every byte is the code point of the same value.
        std::u16string text(bytes.size(), u'\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            text[i] = static_cast<unsigned char>(bytes[i]);
        }
        return text;
    }
    Converter& cv = converter(encoding, true);
    std::string raw;
    if (!cv.valid() || !cv.run(bytes.data(), bytes.size(), raw)) {
        return std::nullopt;
    }
    std::u16string text(raw.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The low byte comes first: 0xAC followed by 0x20 gives U+20AC.
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                        static_cast<unsigned char>(raw[2 * i + 1]) << 8);
    }
    return text;
}

std::optional<std::string> encodeText(std::u16string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        return utf16ToUtf8(text);
    }
    if (encoding == TextEncoding::Iso8859_1) {
        std::string bytes(text.size(), '\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            // This also turns away surrogates, so the direct path needs no separate check for
            // well-formed text.
            if (text[i] > 0xFF) {
                return std::nullopt;
            }
            bytes[i] = static_cast<char>(text[i]);
        }
        return bytes;
    }
    if (!isWellFormedUtf16(text)) {
        return std::nullopt;
    }
    std::string raw(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        raw[2 * i] = static_cast<char>(text[i] & 0xFF);
        raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    Converter& cv = converter(encoding, false);
    std::string bytes;
    if (!cv.valid() || !cv.run(raw.data(), raw.size(), bytes)) {
        return std::nullopt;
    }
    // Some converters map a character they lack to a look-alike without saying so
    // (U+00A5 to the backslash byte in Shift JIS): only an exact round trip counts.
    auto back = decodeText(bytes, encoding);
    if (!back || *back != text) {
        return std::nullopt;
    }
    return bytes;
}

// Equal encodings take no shortcut: the bytes are still decoded and encoded, so invalid input
// fails there too.
std::optional<std::string> convertText(std::string_view bytes, TextEncoding from, TextEncoding to) {
    auto text = decodeText(bytes, from);
    if (!text) {
        return std::nullopt;
    }
    return encodeText(*text, to);
}

TextEncoding localeEncoding() {
    // Worked out on the first call only; later changes to the environment have no effect.
    static const TextEncoding encoding = computeLocaleEncoding();
    return encoding;
}

TextEncoding systemEncoding() {
    return systemSetting().load();
}
void setSystemEncoding(TextEncoding encoding) {
    systemSetting().store(encoding);
}

TextEncoding applicationEncoding() {
    return applicationSetting().load();
}
void setApplicationEncoding(TextEncoding encoding) {
    applicationSetting().store(encoding);
}

} // namespace platform
