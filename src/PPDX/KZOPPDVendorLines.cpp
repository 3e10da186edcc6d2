// The vendor's own option lines: integer and real ranges and job notes (read as
// the line after a group line), and the custom print size, special options, job
// notes and shortcuts that stand on lines of their own.

#include "PPDX/KZOPPD.h"
#include "PPDX/TokenStops.h"

#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXFloatRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "storage/PPDStream.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kNotesGroup = "FPKZNotes";
constexpr const char* kCustomPrintSize = "*CustomPrintSize";
constexpr const char* kPaperSourceGroup = "FPPaperSource";
constexpr std::string_view kMinLength = "MinLength";

PPDStream streamOver(const std::string& text) {
    return PPDStream(text.data(), static_cast<int32_t>(text.size()));
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The minimum length a "MinLength" word gives: the one or two digits after
// the word; -1 when the first is no digit, -3 when the second is none, -2 for
// three characters or more.
int32_t minLengthOf(std::string_view word) {
    const std::string_view digits = word.substr(kMinLength.size());
    if (digits.empty())
        return 0;
    if (!isDigit(digits[0]))
        return -1;
    if (digits.size() == 1)
        return digits[0] - '0';
    if (digits.size() == 2)
        return isDigit(digits[1]) ? (digits[0] - '0') * 10 + (digits[1] - '0') : -3;
    return -2;
}

// Reads one number of a range line's parentheses: the text up to ";", "(" or
// ")" (consumed) or the line end, blanks stripped; ended receives the
// delimiter, 0 at the line end. False for an empty piece.
bool nextNumber(PPDStream& stream, std::string& number, char& ended) {
    number.clear();
    ended = 0;
    for (unsigned char byte = 0; number.size() < 255 && stream.GetChar(byte);) {
        const char c = static_cast<char>(byte);
        if (c == '\n' || c == '\r')
            break;
        if (c == ';' || c == '(' || c == ')') {
            ended = c;
            break;
        }
        number += c;
    }
    if (number.empty())
        return false;
    PPDX::StripLeadingWhiteSpace(number);
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
        number.pop_back();
    return true;
}

// What a job note's second line gives it.
enum class NoteLine { Other, Default, Template };

// Sorts a line after a job-note line by its first word: a "*%Default..." line,
// the note's template line ("*%" and the keyword without its asterisk), or any
// other. stream is left after the first word.
NoteLine noteLineKind(PPDStream& stream, const std::string& keyword) {
    std::string first;
    PPDX::NextToken(stream, first, kKeywordStops, true);
    if (first.empty())
        return NoteLine::Other;
    if (first.starts_with("*%Default"))
        return NoteLine::Default;
    if (first.size() >= 2 && !keyword.empty() &&
        std::string_view(first).substr(2) == std::string_view(keyword).substr(1))
        return NoteLine::Template;
    return NoteLine::Other;
}

// The translation and maximum length that follow a job note's keyword; false when
// the line ends before them.
bool readJobNoteTextAndLength(PPDStream& stream, std::string& text, int32_t& maxLength) {
    std::string length;
    if (!PPDX::NextToken(stream, text, kColonStops, false) ||
        !PPDX::NextToken(stream, length, kValueStops, true))
        return false;
    maxLength = static_cast<int32_t>(std::atol(length.c_str()));
    return true;
}

} // namespace

KZOPPD::ParseError KZOPPD::ParseRangeLine(PPDStream& stream, const std::string& keyword,
                                          PPDXControlFlags& flags, PPDXGroup* group, bool real) {
    std::string lineKeyword;
    NextToken(stream, lineKeyword, kNameStops, true);
    if (lineKeyword.empty() || lineKeyword != keyword)
        return std::make_unique<PPDXErrorObj>(kPPDXErrRangeLine, lineKeyword.c_str(), false);
    // Blanks around the translation stay part of it.
    std::string text;
    if (!NextToken(stream, text, kColonStops, false))
        return nullptr;
    stream.SkipWhiteSpace();
    unsigned char open = 0;
    if (stream.PeekChar() != '(' || !stream.GetChar(open))
        return std::make_unique<PPDXErrorObj>(kPPDXErrRangeLine, keyword.c_str(), false);

    // Minimum, maximum, increment and default; a word that is no number reads 0.
    // All four must stand inside the parentheses: once they close, a number
    // still to come is missing (rather than the template read as one).
    std::string numbers[4];
    bool closed = false;
    for (std::string& number : numbers) {
        char ended = 0;
        if (closed || !nextNumber(stream, number, ended))
            return std::make_unique<PPDXErrorObj>(kPPDXErrRangeLine, keyword.c_str(), false);
        closed = ended == ')';
    }

    std::string tmpl;
    if (GetPostscriptString(stream, tmpl, 4096) < 1) {
        AppendError(kPPDXErrRangeTemplate, keyword.c_str(), false);
        tmpl.clear();
    }
    if (!group && !ParsesOrphans())
        return std::make_unique<PPDXErrorObj>(kPPDXErrOrphanNotParsed, keyword.c_str(), false);

    std::unique_ptr<PPDXControl> control;
    platform::StringRef translation = Translation(text, keyword);
    if (real) {
        control = std::make_unique<PPDXFloatRangeControl>(
            keyword.c_str(), std::move(translation), std::move(flags), std::move(tmpl),
            static_cast<float>(std::atof(numbers[0].c_str())),
            static_cast<float>(std::atof(numbers[1].c_str())),
            static_cast<float>(std::atof(numbers[2].c_str())),
            static_cast<float>(std::atof(numbers[3].c_str())), true);
    } else {
        control = std::make_unique<PPDXRangeControl>(
            keyword.c_str(), std::move(translation), std::move(flags), std::move(tmpl),
            static_cast<int32_t>(std::atol(numbers[0].c_str())),
            static_cast<int32_t>(std::atol(numbers[1].c_str())),
            static_cast<int32_t>(std::atol(numbers[2].c_str())),
            static_cast<int32_t>(std::atol(numbers[3].c_str())), true);
    }
    SetupControl(group, std::move(control), true);
    return nullptr;
}

KZOPPD::ParseError KZOPPD::ParseJobNoteInGroup(PPDStream& stream, const std::string& keyword,
                                               PPDXControlFlags& flags, PPDXGroup* group) {
    std::string lineKeyword;
    NextToken(stream, lineKeyword, kNameStops, true);
    if (lineKeyword.empty() || lineKeyword != keyword)
        return std::make_unique<PPDXErrorObj>(kPPDXErrJobNoteKeyword, lineKeyword.c_str(), false);
    std::string text;
    int32_t maxLength = 0;
    if (!readJobNoteTextAndLength(stream, text, maxLength))
        return nullptr;

    // In a group the first 22 names are compared exactly; "MinLength" may carry
    // the minimum length in the digits after it.
    JobNoteFlag noteFlags;
    int32_t minLength = 0;
    for (std::string word; NextToken(stream, word, kValueStops, true);) {
        const int bit = JobNoteFlag::BitOfName(word, JobNoteFlag::kMinLength);
        if (bit >= 0) {
            noteFlags.Set(bit);
        } else if (word.starts_with(kMinLength)) {
            noteFlags.Set(JobNoteFlag::kMinLength);
            minLength = minLengthOf(word);
        }
    }

    // The next line is the note's, whatever it holds: its default or its
    // template, or neither.
    std::optional<std::string> defaultText;
    std::string tmpl;
    ReadJobNoteValueLine(keyword, true, defaultText, tmpl);

    PPDXGroup* noteGroup = group ? group : mGroups->Find(kNotesGroup, true);
    AddJobNote(keyword, Translation(text, keyword), std::move(flags), tmpl,
               defaultText ? defaultText->c_str() : nullptr, maxLength, noteFlags, minLength,
               noteGroup);
    return nullptr;
}

KZOPPD::ParseError KZOPPD::ParseTopLevelJobNote(PPDStream& stream) {
    std::string keyword;
    NextToken(stream, keyword, kNameStops, true);
    if (keyword.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrJobNoteKeyword, false);
    std::string text;
    int32_t maxLength = 0;
    if (!readJobNoteTextAndLength(stream, text, maxLength))
        return nullptr;

    // Here all 23 names are compared exactly: only a bare "MinLength" sets its
    // bit, and the minimum length stays 0.
    JobNoteFlag noteFlags;
    for (std::string word; NextToken(stream, word, kValueStops, true);)
        if (const int bit = JobNoteFlag::BitOfName(word); bit >= 0)
            noteFlags.Set(bit);

    // The next line is taken only when it is the note's default or template
    // line; any other stays for the main loop.
    std::optional<std::string> defaultText;
    std::string tmpl;
    ReadJobNoteValueLine(keyword, false, defaultText, tmpl);

    AddJobNote(keyword, Translation(text, keyword), {}, tmpl,
               defaultText ? defaultText->c_str() : nullptr, maxLength, noteFlags, 0,
               mGroups->Find(kNotesGroup, true));
    return nullptr;
}

void KZOPPD::ReadJobNoteValueLine(const std::string& keyword, bool consumeOther,
                                  std::optional<std::string>& defaultText, std::string& tmpl) {
    std::string line;
    if (!ReadLine(line))
        return;
    PPDStream next = streamOver(line);
    switch (noteLineKind(next, keyword)) {
    case NoteLine::Default:
        if (std::string text; NextToken(next, text, kValueStops, true) && !text.empty())
            defaultText = std::move(text);
        break;
    case NoteLine::Template:
        GetPostscriptString(next, tmpl, 4096);
        break;
    case NoteLine::Other:
        if (!consumeOther)
            UnreadLine(std::move(line));
        break;
    }
}

void KZOPPD::AddJobNote(const std::string& keyword, platform::StringRef translation,
                        PPDXControlFlags flags, const std::string& tmpl, const char* defaultText,
                        int32_t maxLength, JobNoteFlag noteFlags, int32_t minLength,
                        PPDXGroup* group) {
    auto note =
        std::make_unique<PPDXJobNote>(keyword.c_str(), std::move(translation), std::move(flags),
                                      tmpl.data(), static_cast<int32_t>(tmpl.size()), defaultText,
                                      LanguageEncoding(), true, maxLength, noteFlags, minLength);
    SetupControl(group, std::move(note), false);
}

KZOPPD::ParseError KZOPPD::ParseCustomPageSize(PPDStream& stream, const char*) {
    // One control takes the limits of every parameter line. The search sees
    // only shown controls, so the control these lines made is also remembered:
    // without its paper group it has no parent, and each line would otherwise
    // make a control of its own with half the limits.
    PPDXControl* existing = mControls->Find(kCustomPrintSize, nullptr, true);
    auto* control = dynamic_cast<PPDXCustomPageSizeControl*>(existing);
    if (!existing && mCustomPrintSize) {
        control = mCustomPrintSize;
    } else if (!existing) {
        auto made = std::make_unique<PPDXCustomPageSizeControl>(kCustomPrintSize);
        control = mCustomPrintSize = made.get();
        SetupControl(FindAndCreateParent(kPaperSourceGroup), std::move(made), false);
    }

    // The dimension is one of the first four words (the width wins); the
    // minimum and the maximum follow.
    bool width = false;
    bool height = false;
    for (int i = 0; i < 4; ++i) {
        std::string word;
        NextToken(stream, word, kKeywordStops, true);
        width = width || word == "Width";
        height = height || word == "Height";
    }
    if (!control || (!width && !height))
        return nullptr;
    if (std::string minimum; NextToken(stream, minimum, kKeywordStops, true)) {
        const float value = static_cast<float>(std::atof(minimum.c_str()));
        width ? control->SetMinWidth(value) : control->SetMinHeight(value);
    }
    if (std::string maximum; NextToken(stream, maximum, kKeywordStops, true)) {
        const float value = static_cast<float>(std::atof(maximum.c_str()));
        width ? control->SetMaxWidth(value) : control->SetMaxHeight(value);
    }
    return nullptr;
}

KZOPPD::ParseError KZOPPD::ParseSpecialOption(PPDStream& stream) {
    std::string keyword;
    if (!NextToken(stream, keyword, kColonStops, true) || keyword.empty())
        return nullptr;
    std::string value;
    if (!NextToken(stream, value, "\n\r", true))
        return nullptr;
    auto option = std::make_unique<PPDXSpecialOption>(
        keyword.c_str(), Translation(keyword, keyword), PPDXControlFlags{}, value.c_str(),
        std::string(), false);
    SetupControl(nullptr, std::move(option), false);
    return nullptr;
}

KZOPPD::ParseError KZOPPD::ParseShortcut(PPDStream& stream) {
    std::string keyword;
    if (!NextToken(stream, keyword, "\n\r", true) || keyword.empty())
        return nullptr;
    if (!PPDXControl::ValidKeyword(keyword.c_str()))
        return std::make_unique<PPDXErrorObj>(kPPDXErrShortcut, keyword.c_str(), false);
    mShortcutNames.emplace_back(keyword.c_str());
    return nullptr;
}

void KZOPPD::ResolveShortcuts() {
    PointerList<PPDXControl> found;
    for (const CString& name : mShortcutNames) {
        if (PPDXControl* control = mControls->Find(name, nullptr, true))
            found.PushBack(control);
        else
            AppendError(kPPDXErrShortcut, name, false);
    }
    mShortcuts = std::make_unique<PPDXShortcuts>(found);
}
