#include "PPDX/KZOPPD.h"
#include "PPDX/TokenStops.h"

#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "constraints/UIConstraints.h"
#include "storage/PPDFileStream.h"
#include "storage/PPDStream.h"

#include <array>
#include <string_view>

namespace {

// The PPD's line reader as the parse uses it: once it has answered false (the
// end of the file, a final line without a terminator, a line of 255 bytes or
// more, a 0xFF byte) it answers false for good. Without this, the next read
// after an over-long line would hand out the rest of that line as a line of
// its own, to a block handler or to a continuation read.
class ParseLineSource final : public PPDFileStream {
public:
    using PPDFileStream::PPDFileStream;

    bool GetLine(char* buffer) override {
        if (mEnded) {
            buffer[0] = '\0';
            return false;
        }
        mEnded = !PPDFileStream::GetLine(buffer);
        return !mEnded;
    }

private:
    bool mEnded = false;
};

// Main keywords with a handler of their own; any other keyword goes to
// ParsePSKeywords.
enum class LineKind {
    Constraint,
    Requirement,
    ControlBlock,
    PropertyPage,
    GroupName,
    Parent,
    CustomPageSize,
    Shortcut,
    SpecialOption,
    JobNote,
};

struct LineHandler {
    std::string_view keyword;
    LineKind kind;
};

constexpr std::array kLineHandlers{
    LineHandler{"*UIConstraints", LineKind::Constraint},
    LineHandler{"*%KZOUIConstraints", LineKind::Constraint},
    LineHandler{"*%KZOPropPage", LineKind::PropertyPage},
    LineHandler{"*%KZOGroupName", LineKind::GroupName},
    LineHandler{"*%KZOParent", LineKind::Parent},
    LineHandler{"*%KZOFlags", LineKind::ControlBlock},
    LineHandler{"*%ParamCustomPrintSize", LineKind::CustomPageSize},
    LineHandler{"*%KZShortcut", LineKind::Shortcut},
    LineHandler{"*%KZOSpecialOption", LineKind::SpecialOption},
    LineHandler{"*%KZOJobNote", LineKind::JobNote},
    LineHandler{"*%KZOUIRequires", LineKind::Requirement},
};

constexpr const char* kInstallableOptions = "InstallableOptions";

} // namespace

void KZOPPD::Parse() {
    if (!mProperties || !mGroups || !mControls) {
        AppendError(kPPDXErrNoCollections, nullptr, true);
        return;
    }
    if (!GetFile())
        return;

    ParseLineSource source(GetFile(), true);
    if (source.Bad()) {
        AppendError(kPPDXErrFileUnreadable, nullptr, true);
        return;
    }
    mLineSource = &source;

    // The header test reads the first token straight from the file, and its
    // quoted value with it; a failed test leaves every line unread.
    ParseError headerError;
    std::string firstToken;
    NextToken(source, firstToken, kKeywordStops, true);
    if (!firstToken.empty())
        headerError = TestPPDFile(source, firstToken);

    std::string line;
    std::string keyword;
    while (!headerError && ReadLine(line)) {
        PPDStream stream(line.data(), static_cast<int32_t>(line.size()));
        if (line.empty() || !NextToken(stream, keyword, kKeywordStops, true) || keyword.empty())
            continue;

        ParseError error;
        const LineHandler* handler = nullptr;
        for (const LineHandler& candidate : kLineHandlers)
            if (candidate.keyword == keyword)
                handler = &candidate;
        if (!handler) {
            error = ParsePSKeywords(stream, keyword.c_str());
        } else {
            switch (handler->kind) {
            case LineKind::Constraint:
            case LineKind::Requirement:
                error = ParseConstraintLine(stream, handler->kind == LineKind::Requirement);
                break;
            case LineKind::ControlBlock:
                error = ParseControlBlock(stream);
                break;
            case LineKind::PropertyPage:
                error = ParsePropertyPage(stream);
                break;
            case LineKind::GroupName:
                error = ParseGroupName(stream);
                break;
            case LineKind::Parent:
                error = ParseParent(stream);
                break;
            case LineKind::CustomPageSize:
                error = ParseCustomPageSize(stream, keyword.c_str());
                break;
            case LineKind::Shortcut:
                error = ParseShortcut(stream);
                break;
            case LineKind::SpecialOption:
                error = ParseSpecialOption(stream);
                break;
            case LineKind::JobNote:
                error = ParseTopLevelJobNote(stream);
                break;
            }
        }

        if (error) {
            const bool fatal = error->IsFatal();
            GetErrors()->Add(std::move(error));
            if (fatal)
                break;
        }
    }

    ResolveShortcuts();
    mShortcutNames.clear();
    CollectOrphanGroups();
    ClearGroupNameList();
    // The constraint lines that leave an option out name every option of their
    // key, which are all known only now.
    mConstraints->Resolve();
    mLineSource = nullptr;
    mUnreadLine.reset();
    if (headerError)
        GetErrors()->Add(std::move(headerError));
}

std::unique_ptr<PPDXErrorObj> KZOPPD::ParsePSKeywords(PPDStream& stream, const char* keyword) {
    const std::string_view word = keyword ? keyword : "";
    if (word == "*OpenGroup") {
        std::string name;
        if (!NextToken(stream, name, kNameStops, true) || name != kInstallableOptions)
            return nullptr;
        mInstallableMode = true;
        std::optional<std::string> text;
        if (std::string token; NextToken(stream, token, kNameStops, true) && !token.empty())
            text = std::move(token);
        if (!mInstallableRollDown) {
            auto rollDown = std::make_unique<PPDXRollDown>(
                kInstallableOptions, Translation(text, kInstallableOptions), true);
            mInstallableRollDown = AddGroup(std::move(rollDown));
        }
        return nullptr;
    }
    if (word == "*CloseGroup") {
        std::string name;
        if (NextToken(stream, name, kNameStops, true) && name == kInstallableOptions)
            mInstallableMode = false;
        return nullptr;
    }
    return PPDX::ParsePSKeywords(stream, keyword);
}

void KZOPPD::SetupControl(PPDXGroup* group, std::unique_ptr<PPDXControl> control,
                          bool reportOrphans) {
    if (!control)
        return;
    PPDXGroup* target = group;
    if (!target && mInstallableMode && mInstallableRollDown)
        target = mInstallableRollDown;

    if (auto* rollDown = dynamic_cast<PPDXRollDown*>(target); rollDown && rollDown->Controls()) {
        control->SetParent(rollDown);
        rollDown->Controls()->Add(control.get());
    } else if (reportOrphans && (group || ParsesOrphans())) {
        AppendError(kPPDXErrOutsideRollDown, control->Keyword(), false);
    }
    AddControl(std::move(control));
}

KZOPPD::ParseError KZOPPD::ParseConstraintLine(PPDStream& stream, bool isRequires) {
    // Each part is one word; a part the line is too short to hold stays empty.
    // A plain word (no NUL or CR, shorter than the 255 bytes of a token, ended
    // by a blank, a tab, a line feed or the end of the line) is taken in place,
    // its end consumed as the token reader would; anything else is left to
    // the token reader.
    static constexpr TokenStops kWordStops(" \t");
    constexpr std::size_t kPlainWordLimit = 255;
    std::string read[4];
    std::size_t readCount = 0;
    const auto nextWord = [&]() -> std::string_view {
        stream.SkipWhiteSpace();
        const unsigned char* const start = stream.Cursor();
        const unsigned char* const end = stream.Limit();
        const unsigned char* p = start;
        while (p < end && !kWordStops[*p])
            ++p;
        const auto length = static_cast<std::size_t>(p - start);
        if (length > 0 && length < kPlainWordLimit && (p == end || (*p != '\r' && *p != 0))) {
            stream.Advance(p == end ? length : length + 1, p == end);
            return {reinterpret_cast<const char*>(start), length};
        }
        std::string& word = read[readCount++];
        NextToken(stream, word, kWordStops, true);
        return word;
    };
    const std::string_view key1 = nextWord();
    std::string_view option1 = nextWord();
    std::string_view key2;
    if (!option1.empty() && option1.front() == '*')
        std::swap(key2, option1); // the option was left out
    else
        key2 = nextWord();
    if (key2.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrConstraintKey, false);
    const std::string_view option2 = nextWord();
    mConstraints->Add(key1, option1, key2, option2, isRequires);
    return nullptr;
}

bool KZOPPD::ReadLine(std::string& line) {
    std::string_view text;
    const bool read = ReadLine(text);
    line.assign(text);
    return read;
}

bool KZOPPD::ReadLine(std::string_view& line) {
    line = {};
    if (mUnreadLine) {
        mLineText = std::move(*mUnreadLine);
        mUnreadLine.reset();
        line = mLineText;
        return true;
    }
    if (!mLineSource || !mLineSource->GetLine(mLineBuffer))
        return false;
    line = mLineBuffer;
    return true;
}

platform::StringRef KZOPPD::ChoiceTranslation(std::string_view text) {
    // Enough for the distinct choice names of any real printer; a file with more
    // decodes the others one by one.
    constexpr std::size_t kMaxShared = 4096;
    TextConverter* converter = GetTextConverter();
    if (converter != mChoiceTranslationsConverter ||
        converter->InputEncoding() != mChoiceTranslationsEncoding) {
        mChoiceTranslations.clear();
        mChoiceTranslationsConverter = converter;
        mChoiceTranslationsEncoding = converter->InputEncoding();
    }
    if (auto found = mChoiceTranslations.find(text); found != mChoiceTranslations.end())
        return found->second;
    std::string copy(text);
    platform::StringRef decoded = converter->ConvertToCFString(copy.c_str());
    if (decoded && mChoiceTranslations.size() < kMaxShared)
        mChoiceTranslations.emplace(std::move(copy), decoded);
    return decoded;
}

platform::StringRef KZOPPD::Translation(const std::optional<std::string>& text,
                                        const std::string& keyword) const {
    return Translation(text ? &*text : nullptr, keyword);
}

platform::StringRef KZOPPD::Translation(const std::string* text, const std::string& keyword) const {
    if (text && !text->empty() && GetTextConverter())
        return GetTextConverter()->ConvertToCFString(text->c_str());
    // No converter yet (no *LanguageVersion and *LanguageEncoding before this
    // line) or no text: the keyword names the element, so it still shows.
    std::string_view name = keyword;
    if (name.size() > 1 && name.front() == '*')
        name.remove_prefix(1);
    platform::StringRef fallback =
        platform::String::fromBytes(name, platform::TextEncoding::Iso8859_1);
    return fallback ? fallback : platform::String::create();
}

void KZOPPD::AppendError(int16_t code, const char* keyword, bool fatal) {
    if (GetErrors())
        GetErrors()->Add(std::make_unique<PPDXErrorObj>(code, keyword, fatal));
}
