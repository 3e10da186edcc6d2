/*
 * Provides what the control kinds share: output of the stored code, the walk over the flag words,
 * the feature block and the filling of templates. Code is written in two calls: without a buffer
 * the answer is only a length, with one that many bytes are written and no terminator.
 * PostScriptData makes both calls through the virtual PostScript, so it also serves kinds that
 * build their code from a value. Inject prepares the value first and then replaces the
 * placeholder, because the right escaping depends on the control's kind and on the template.
 */
#include "PPDX/PPDObjects/PPDXControl.h"

#include "constraints/UIConstraints.h"

#include <cstring>

namespace {

constexpr std::string_view kBeginFeature = "%%BeginFeature: ";
constexpr std::string_view kEndFeature = "%%EndFeature\n";

// Changes only A to Z and ignores the locale, so bytes from 0x80 up compare as they are.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // Near the end of a text less may be left than the prefix is long; this test keeps text[i] in
    // range.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[i]) != asciiLower(prefix[i]))
            return false;
    return true;
}

// Every occurrence of pattern in text, found left to right ignoring ASCII case,
// replaced by replacement; the replacement itself is not searched again.
std::string replaceAllIgnoringCase(std::string_view text, std::string_view pattern,
                                   std::string_view replacement) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // An empty pattern would match at every place and move i by 0, so the loop would never
        // end.
        if (!pattern.empty() && startsWithIgnoringCase(text.substr(i), pattern)) {
            result.append(replacement);
            i += pattern.size();
        } else {
            result.push_back(text[i++]);
        }
    }
    return result;
}

std::string hexEncoded(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex = "<";
    // Read as unsigned, byte 0xE9 picks digits 14 and 9, giving E9; a negative char would index
    // before the table.
    for (unsigned char byte : value) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    hex.push_back('>');
    return hex;
}

// In a PostScript string literal a backslash starts an escape, so it has to be written twice to
// stand for itself.
std::string backslashesDoubled(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (char c : value) {
        result.push_back(c);
        if (c == '\\')
            result.push_back('\\');
    }
    return result;
}

} // namespace

PPDXControl::PPDXControl(const char* keyword, platform::StringRef translation,
                         PPDXControlFlags flags, std::string_view postScript, bool visible,
                         UIConstraints* constraints)
    : PPDXElement(keyword, std::move(translation), visible), mFlags(std::move(flags)),
      mPostScript(postScript), mConstraints(constraints) {}

PPDXControl::~PPDXControl() = default;

int32_t PPDXControl::PostScript(char* buffer) {
    if (buffer != nullptr && !mPostScript.empty())
        std::memcpy(buffer, mPostScript.data(), mPostScript.size());
    return static_cast<int32_t>(mPostScript.size());
}

platform::StringRef PPDXControl::CopyPresetValueString() const {
    return CopyCurrentControlValueString();
}

// Counterpart of CopyPresetValueString: a kind that stores another form has to override both, or
// its saved value would not read back.
void PPDXControl::SetPresetValueString(const platform::String* value) {
    SetCurrentControlWithCFString(value);
}

std::string PPDXControl::PostScriptData() {
    int32_t length = PostScript(nullptr);
    if (length <= 0)
        return {};
    // The string has exactly the length of the first call, so an override of PostScript must not
    // write more in the second.
    std::string data(static_cast<std::size_t>(length), '\0');
    PostScript(data.data());
    return data;
}

const char* PPDXControl::FirstControlFlag() {
    mFlagCursor = 0;
    return NextControlFlag();
}

const char* PPDXControl::NextControlFlag() {
    // At the end the cursor stays where it is, so further calls keep answering null until
    // FirstControlFlag restarts the walk.
    if (mFlagCursor >= mFlags.size())
        return nullptr;
    return static_cast<const char*>(mFlags[mFlagCursor++]);
}

bool PPDXControl::FindControlFlag(const char* word) {
    if (word == nullptr)
        return false;
    for (const char* flag = FirstControlFlag(); flag != nullptr; flag = NextControlFlag())
        if (std::strcmp(flag, word) == 0)
            return true;
    return false;
}

void PPDXControl::UpdateKVCache(const char* key, const char* option) {
    // Without a facade, or with a null key or option, the change is dropped silently.
    if (mConstraints != nullptr && key != nullptr && option != nullptr)
        mConstraints->UpdateKVCache(key, option);
}

int32_t PPDXControl::GeneratePSOutputData(char* buffer, std::string_view code,
                                          std::string_view option) const {
    const char* keyword = Keyword();
    std::string_view key = keyword != nullptr ? keyword : "";
    std::string_view body = code.empty() ? std::string_view("\n") : code;
    // Must add up the same pieces the loop below writes. For keyword *Duplex, option None and no
    // code: 16 + 7 + 1 + 4 + 1 + 1 + 13 = 43 bytes.
    std::size_t length = kBeginFeature.size() + key.size() + 1 + option.size() + 1 + body.size() +
                         kEndFeature.size();
    if (buffer != nullptr) {
        char* out = buffer;
        for (std::string_view piece : {kBeginFeature, key, std::string_view(" "), option,
                                       std::string_view("\n"), body, kEndFeature}) {
            // An empty view may hold a null pointer, which memcpy must not be given even for 0
            // bytes.
            if (piece.empty())
                continue;
            std::memcpy(out, piece.data(), piece.size());
            out += piece.size();
        }
    }
    return static_cast<int32_t>(length);
}

std::string PPDXControl::Inject(std::string_view keyword, std::string_view tmpl,
                                std::string_view value) const {
    std::string placeholder = "<" + std::string(keyword) + ">";
    bool commentTemplate = tmpl.size() >= 2 && tmpl[0] == '%' && tmpl[1] == '%';
    // An empty job note is not encoded, so a literal around its placeholder stays as an empty
    // string literal.
    bool hex = !value.empty() && mType == kControlJobNote && !commentTemplate;

    std::string text = hex ? hexEncoded(value) : std::string(value);
    // Hex digits contain no backslash, so the doubling only affects values that go in as plain
    // text.
    if (!commentTemplate)
        text = backslashesDoubled(text);

    // For a job note with keyword K and value Hi, the template (<K>) first becomes (<4869>), and
    // the replacement below then turns it into <4869>.
    std::string result = replaceAllIgnoringCase(tmpl, placeholder, text);
    // A string literal written around the placeholder becomes a hex literal.
    if (hex)
        result = replaceAllIgnoringCase(result, "(" + text + ")", text);
    return result;
}

namespace {

// Keywords a shortcut line may not name.
constexpr std::string_view kNoShortcutKeywords[] = {
    "*KZTintora",
    "*KZ_PROP_COLORMODE",
    "*KZ_PROP_TN_PURE_BLACK",
    "*KZ_PROP_TN_OVER_PRINT",
    "*KZ_PROP_TN_RGB_SEPARATION",
    "*KZ_PROP_TN_SOURCE_PROFILES",
    "*KZ_PROP_TN_SIMULATION",
    "*KZ_PROP_TN_SPOTCOLORS",
    "*KZ_PROP_TN_OUTPUT_PROFILE",
    "*KZ_PROP_TN_SIM_SPEED",
    "*KZ_PROP_TN_COLOR_SMART",
    "*KZ_PROP_TN_GAMMA",
    "*KZ_PROP_TN_WHITEPOINT",
    "*KZ_PROP_TN_PHOSPHORS",
    "*KZ_PROP_TN_CRD",
    "*KZ_PROP_TN_CRD_IMAGES",
    "*KZ_PROP_TN_CRD_GRAPHICS",
    "*KZ_PROP_TN_CRD_TEXT",
    "*KZ_PROP_TN_CRD_IMAGES_HT",
    "*KZ_PROP_TN_CRD_GRAPHICS_HT",
    "*KZ_PROP_TN_CRD_TEXT_HT",
    "*KZ_LOCAL_PROP_FIRSTPAGESOURCE",
    "*KZ_LOCAL_PROP_FIRSTPAGEMEDIA",
    "*KZ_LOCAL_PROP_BACKPAGESOURCE",
    "*KZ_LOCAL_PROP_BACKPAGEMEDIA",
    "*KZ_PROP_WATERMARK_FIRSTPAGEONLY",
    "*KZ_PROP_WATERMARK_FOREGROUND",
    "*KZ_PROP_WATERMARK_OUTLINE",
    "*KZ_PROP_WATERMARK",
    "*KZ_PROP_LOCAL_KZLANDSCAPE",
};

} // namespace

// Compares whole keywords, case-sensitively and with the leading asterisk, so a longer keyword
// that merely begins with a listed one is accepted.
bool PPDXControl::ValidKeyword(const char* keyword) {
    if (keyword == nullptr)
        return false;
    for (std::string_view refused : kNoShortcutKeywords)
        if (refused == keyword)
            return false;
    return true;
}
