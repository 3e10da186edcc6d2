// The option blocks of a PPD as the vendor's flags line introduces them: the
// flags line, the group line after it, the *OpenUI header and the choice,
// boolean and skipped blocks it opens.

#include "PPDX/KZOPPD.h"
#include "PPDX/TokenStops.h"

#include "PPDX/InstallableGroup.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "constraints/UIConstraints.h"
#include "storage/PPDStream.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// A stream over the bytes of a line or of a token.
PPDStream streamOver(std::string_view text) {
    return PPDStream(text.data(), static_cast<int32_t>(text.size()));
}

bool opensOptionBlock(std::string_view keyword) {
    return keyword == "*OpenUI" || keyword == "*KZOpenUI" || keyword == "*BeginUI";
}

bool endsOptionBlock(std::string_view token) {
    return token == "*CloseUI" || token == "*KZCloseUI" || token == "*CloseUIKZO" ||
           token == "*EndUI";
}

// Group lines name their control's group; options of the group of this name
// are the printer's installable options.

// What an option line of a block holds: its option keyword and the translation
// after the slash (when there is one), as views into the line's token.
struct OptionLine {
    std::string_view keyword;
    std::optional<std::string_view> translation;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view stripBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads the option keyword and translation from the token of an option line
// (the text before its colon): the main keyword up to a blank, then the option
// keyword up to "/", then the translation. The token holds no colon, line end or
// NUL (the token reader stops at each), so the parts are found in place and
// stay valid until the token is read again. The first skip bytes are the main
// keyword the token starts with, which holds no blank.
void readOptionLine(std::string_view token, std::size_t skip, OptionLine& option) {
    // Hand-written scans: the library's find_first_of searches the set once per byte.
    std::size_t start = std::min(skip, token.size());
    while (start < token.size() && !isBlank(token[start]))
        ++start;
    start = std::min(start + 1, token.size());
    std::string_view rest = token.substr(start);
    std::size_t slash = 0;
    while (slash < rest.size() && rest[slash] != '/')
        ++slash;
    if (slash == rest.size())
        slash = std::string_view::npos;
    option.keyword = stripBlanks(rest.substr(0, slash));
    if (slash == std::string_view::npos || slash + 1 == rest.size()) {
        option.translation.reset();
        return;
    }
    option.translation = stripBlanks(rest.substr(slash + 1));
}

} // namespace

KZOPPD::ParseError KZOPPD::ParseControlBlock(PPDStream& stream) {
    std::string keyword;
    if (!NextToken(stream, keyword, kKeywordStops, true) || keyword.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrFlagsLine, "", false);
    if (mControls->Find(keyword.c_str(), nullptr, true))
        return std::make_unique<PPDXErrorObj>(kPPDXErrDuplicate, false);

    // The flags: words separated by "|" (quotes and colons separate too); an
    // empty word ends the list.
    PPDXControlFlags flags;
    for (std::string word; NextToken(stream, word, kValueStops, true);)
        if (!word.empty())
            flags.emplace_back(word.c_str());

    std::string& line = mControlLine;
    if (!ReadLine(line))
        return nullptr;
    PPDStream next = streamOver(line);
    std::string nextKeyword;
    NextToken(next, nextKeyword, kKeywordStops, true);
    if (nextKeyword.empty())
        return nullptr;
    if (nextKeyword == "*%KZOGroup")
        return ParseGroupLine(next, keyword, flags);
    if (opensOptionBlock(nextKeyword))
        return ParseOptionBlock(next, keyword, flags, nullptr);
    if (nextKeyword == "*OpenUIKZO")
        return SkipOpenUIKZOBlock(keyword);
    return std::make_unique<PPDXErrorObj>(kPPDXErrFlagsLine, keyword.c_str(), false);
}

KZOPPD::ParseError KZOPPD::ParseGroupLine(PPDStream& stream, const std::string& keyword,
                                          PPDXControlFlags& flags) {
    std::string lineKeyword;
    if (!NextToken(stream, lineKeyword, kKeywordStops, true) || lineKeyword.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrGroupLine, "", false);
    if (lineKeyword != keyword)
        return nullptr;
    std::string name;
    if (!NextToken(stream, name, kNameStops, true))
        return nullptr;
    PPDXGroup* group = mGroups->Find(name.c_str(), true);
    if (!group)
        group = FindAndCreateParent(name.c_str());

    std::string& line = mGroupLine;
    if (!ReadLine(line))
        return nullptr;
    PPDStream next = streamOver(line);
    std::string nextKeyword;
    NextToken(next, nextKeyword, kKeywordStops, true);
    if (nextKeyword.empty())
        return nullptr;
    if (opensOptionBlock(nextKeyword))
        return ParseOptionBlock(next, keyword, flags, group);
    if (nextKeyword == "*OpenUIKZO")
        return SkipOpenUIKZOBlock(keyword);
    if (nextKeyword == "*%KZOJobNote")
        return ParseJobNoteInGroup(next, keyword, flags, dynamic_cast<PPDXRollDown*>(group));
    if (nextKeyword == "*%KZORange" || nextKeyword == "*%KZOUnitRange")
        return ParseRangeLine(next, keyword, flags, group, false);
    if (nextKeyword == "*%KZOFloatRange")
        return ParseRangeLine(next, keyword, flags, group, true);
    return std::make_unique<PPDXErrorObj>(kPPDXErrGroupLine, keyword.c_str(), false);
}

KZOPPD::ParseError KZOPPD::ParseOptionBlock(PPDStream& stream, const std::string& keyword,
                                            PPDXControlFlags& flags, PPDXGroup* group) {
    std::string optionKeyword;
    if (!NextToken(stream, optionKeyword, kNameStops, true) || optionKeyword.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrOpenUIKeyword, keyword.c_str(), false);
    // Without a slash there is no translation: the type is read in its place and
    // the type test below fails.
    std::string& text = mOptionText;
    const bool hasText = NextToken(stream, text, kColonStops, true);
    static constexpr TokenStops kTypeStops(";(;)");
    std::string type;
    NextToken(stream, type, kTypeStops, true);
    if (type != "Boolean" && type != "PickOne" && type != "PickMany")
        return std::make_unique<PPDXErrorObj>(kPPDXErrOpenUIType, keyword.c_str(), false);

    platform::StringRef translation = Translation(hasText ? &text : nullptr, keyword);
    if (type == "Boolean")
        return ParseBooleanBlock(keyword, std::move(translation), flags, group);
    return ParseChoiceBlock(keyword, std::move(translation), flags, group, type == "PickMany");
}

KZOPPD::ParseError KZOPPD::ParseChoiceBlock(const std::string& keyword,
                                            platform::StringRef translation,
                                            PPDXControlFlags& flags, PPDXGroup* group,
                                            bool multiple) {
    PopupItemList& items = mChoiceItems;
    items.clear();
    std::optional<std::string> defaultKeyword;
    bool secondDefault = false;
    auto nameDefault = [&](std::string name) {
        if (name.empty())
            return;
        if (defaultKeyword)
            secondDefault = true;
        else
            defaultKeyword = std::move(name);
    };

    std::string_view line;
    std::string& token = mChoiceToken;
    OptionLine option;
    std::string code;
    for (bool ended = false; !ended;) {
        if (!ReadLine(line))
            return std::make_unique<PPDXErrorObj>(kPPDXErrChoiceBlock, keyword.c_str(), true);
        PPDStream stream = streamOver(line);
        // A line whose value ran to its end has nothing more to read.
        while (!ended && stream.Cursor() < stream.Limit() &&
               NextToken(stream, token, kColonStops, true)) {
            if (endsOptionBlock(token)) {
                ended = true;
            } else if (token == "*OrderDependency") {
                continue;
            } else if (token == "*Default") {
                // "*Default: keyword/option" names the option of one keyword.
                std::string forKeyword;
                NextToken(stream, forKeyword, kNameStops, true);
                if (std::string name;
                    forKeyword == keyword && NextToken(stream, name, kValueStops, true))
                    nameDefault(std::move(name));
            } else if (token.starts_with("*Default")) {
                if (std::string name; NextToken(stream, name, kNameStops, true))
                    nameDefault(std::move(name));
            } else if (token.starts_with(keyword)) {
                readOptionLine(token, keyword.size(), option);
                GetPostscriptString(stream, code, 4096);
                if (option.keyword.empty())
                    continue;
                _PopupItem& item = items.emplace_back();
                item.mKeyword = option.keyword;
                if (option.translation && GetTextConverter())
                    item.mTranslation = ChoiceTranslation(*option.translation);
                item.mPostScript = code;
            }
        }
    }

    if (secondDefault)
        return std::make_unique<PPDXErrorObj>(kPPDXErrChoiceBlock, keyword.c_str(), true);
    if (!defaultKeyword)
        AppendError(kPPDXErrNoDefault, keyword.c_str(), false);
    if (!group && !ParsesOrphans())
        return std::make_unique<PPDXErrorObj>(kPPDXErrOrphanNotParsed, keyword.c_str(), false);

    // A default that names no option of the block falls back to the first one.
    if (defaultKeyword) {
        bool offered = false;
        for (const _PopupItem& item : items)
            offered = offered || item.mKeyword == defaultKeyword->c_str();
        if (!offered) {
            if (items.empty())
                defaultKeyword.reset();
            else
                defaultKeyword = static_cast<const char*>(items.front().mKeyword);
        }
    }
    const bool installable = IsInstallableGroup(group);

    auto control = std::make_unique<PPDXPopupControl>(
        keyword.c_str(), std::move(translation), std::move(flags), true, multiple, installable,
        PopupItemList(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())),
        defaultKeyword ? defaultKeyword->c_str() : nullptr, mConstraints.get());
    items.clear();
    // The model owns the control from here on; its items are the block's options.
    const PPDXPopupControl* made = control.get();
    SetupControl(group, std::move(control), true);
    for (const _PopupItem& item : made->Items())
        mConstraints->KVSInsert(keyword.c_str(), item.mKeyword);
    return nullptr;
}

KZOPPD::ParseError KZOPPD::ParseBooleanBlock(const std::string& keyword,
                                             platform::StringRef translation,
                                             PPDXControlFlags& flags, PPDXGroup* group) {
    std::optional<bool> defaultValue;
    std::optional<CString> trueText, falseText;
    std::string trueCode, falseCode;
    bool badOption = false;

    std::string line;
    for (bool ended = false; !ended;) {
        if (!ReadLine(line)) {
            // The end of the file closes the block without a control.
            if (badOption)
                break;
            return nullptr;
        }
        PPDStream stream = streamOver(line);
        for (std::string token; !ended && NextToken(stream, token, kColonStops, true);) {
            if (endsOptionBlock(token)) {
                ended = true;
            } else if (badOption || token == "*OrderDependency") {
                continue;
            } else if (token.starts_with("*Default")) {
                // The last default line wins.
                if (std::string name; NextToken(stream, name, kNameStops, true))
                    defaultValue = name == "True";
            } else if (token.starts_with(keyword)) {
                OptionLine option;
                readOptionLine(token, keyword.size(), option);
                const bool isTrue = option.keyword == "True";
                if (!isTrue && option.keyword != "False") {
                    badOption = true;
                    continue;
                }
                std::string code;
                GetPostscriptString(stream, code, 4096);
                std::optional<CString> text;
                if (option.translation)
                    text.emplace(*option.translation);
                (isTrue ? trueText : falseText) = std::move(text);
                (isTrue ? trueCode : falseCode) = std::move(code);
            }
        }
    }

    if (badOption)
        return std::make_unique<PPDXErrorObj>(kPPDXErrBooleanOption, keyword.c_str(), false);
    if (!defaultValue)
        AppendError(kPPDXErrNoDefault, keyword.c_str(), false);
    if (!group && !ParsesOrphans())
        return std::make_unique<PPDXErrorObj>(kPPDXErrOrphanNotParsed, keyword.c_str(), false);

    auto control = std::make_unique<PPDXBooleanControl>(
        keyword.c_str(), std::move(translation), std::move(flags), true, std::move(trueText),
        std::move(trueCode), std::move(falseText), std::move(falseCode),
        defaultValue.value_or(false), mConstraints.get());
    SetupControl(group, std::move(control), true);
    mConstraints->KVSInsert(keyword.c_str(), "True");
    mConstraints->KVSInsert(keyword.c_str(), "False");
    return nullptr;
}

KZOPPD::ParseError KZOPPD::SkipOpenUIKZOBlock(const std::string& keyword) {
    AppendError(kPPDXErrOpenUIKZOSkipped, keyword.c_str(), false);
    std::string line;
    while (ReadLine(line)) {
        PPDStream stream = streamOver(line);
        // Lines of the block may be indented; the end line is found all the same.
        stream.SkipWhiteSpace();
        std::string first;
        if (NextToken(stream, first, kKeywordStops, true) && first == "*CloseUIKZO")
            return nullptr;
    }
    return std::make_unique<PPDXErrorObj>(kPPDXErrOpenUIKZOEnd, keyword.c_str(), true);
}
