/*
 * Builds the sentence that explains a blocked choice from localized patterns and display names.
 * CopyText walks the forbidding selections once and collects two parallel lists, what is selected
 * now and what could be chosen instead. OptionOfKeyword and Joined turn these into phrases, and
 * formatted puts the phrases into the patterns. The patterns are read once in the constructor and
 * do not change afterwards, so one object can serve many explanations.
 */
#include "ui/UI_ConflictText.h"

#include <initializer_list>
#include <string>

namespace {

platform::StringRef latin1(const std::string& bytes) {
    return platform::String::fromBytes(bytes, platform::TextEncoding::Iso8859_1);
}

// A null string and an empty one both count as no text, so either makes the callers fall back to
// the raw name.
bool hasText(const platform::StringRef& text) {
    return text && !text->empty();
}

// The pattern with "%@" replaced by the next argument, "%N$@" by the N-th (from
// 1), and "%%" by "%". A placeholder naming no argument, and any other "%", is
// kept as it stands.
platform::StringRef formatted(const platform::String& pattern,
                              std::initializer_list<platform::StringRef> arguments) {
    const std::u16string_view text = pattern.utf16();
    std::u16string out;
    // Counts only the plain "%@" placeholders; a positional one does not move it.
    std::size_t next = 0;
    // Null for an index past the end and for a null argument alike, so the placeholder is kept in
    // both cases.
    auto argument = [&](std::size_t index) -> const platform::String* {
        return index < arguments.size() ? (arguments.begin() + index)->get() : nullptr;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'%' || at + 1 == text.size()) {
            out += text[at];
            continue;
        }
        if (text[at + 1] == u'%') {
            out += u'%';
            ++at;
            continue;
        }
        if (text[at + 1] == u'@') {
            if (const platform::String* value = argument(next++)) {
                // The argument goes straight to the output and is not scanned again, so a percent
                // sign inside a name stays as it is.
                out += value->utf16();
                ++at;
                continue;
            }
        } else {
            std::size_t end = at + 1;
            std::size_t number = 0;
            // The bound on number stops a long run of digits from overflowing: "%1234$@" stops at
            // 123, the next character is then 4 and not a dollar sign, and the text is kept as it
            // stands.
            while (end < text.size() && text[end] >= u'0' && text[end] <= u'9' && number < 100)
                number = number * 10 + static_cast<std::size_t>(text[end++] - u'0');
            const bool positional = end > at + 1 && end + 1 < text.size() && text[end] == u'$' &&
                                    text[end + 1] == u'@' && number > 0;
            if (positional) {
                // Placeholders count from 1 and arguments from 0. With "%1$@: %2$@" and the
                // arguments Staple and None the result is "Staple: None".
                if (const platform::String* value = argument(number - 1)) {
                    out += value->utf16();
                    // Moves to the "@"; the loop's own step then passes it.
                    at = end + 1;
                    continue;
                }
            }
        }
        // Reached when no placeholder was replaced. Only the percent sign is copied, and the
        // characters after it are read as ordinary text.
        out += text[at];
    }
    return platform::String::create(out);
}

platform::StringRef optionName(const KZOOptionName& option) {
    return hasText(option.translation) ? option.translation : latin1(option.option);
}

} // namespace

UI_ConflictText::UI_ConflictText(const platform::Bundle& bundle, std::string_view table) {
    // The patterns are dereferenced later without a null test, which relies on the lookup
    // answering the key itself when the table lacks it.
    auto text = [&](std::string_view key) { return bundle.localizedStringOrKey(key, table); };
    mNotAvailableWith = text("ConflictNotAvailableWith");
    mChooseToAllow = text("ConflictChooseToAllow");
    mTwoSentences = text("ConflictTwoSentences");
    mKeywordOption = text("ConflictKeywordOption");
    mShownOption = text("ConflictShownOption");
    mListSeparator = text("ConflictListSeparator");
    mListLastAnd = text("ConflictListLastAnd");
    mListLastOr = text("ConflictListLastOr");
    mGroupsLastAnd = text("ConflictGroupsLastAnd");
}

platform::StringRef UI_ConflictText::Joined(const std::vector<platform::StringRef>& items,
                                            const platform::StringRef& last) const {
    platform::StringRef joined = platform::String::create();
    for (std::size_t at = 0; at < items.size(); ++at) {
        // The separator goes before an item, so one item has none and an empty list gives an empty
        // string. With " and " as last, A, B and C give "A, B and C", while A and B give "A and
        // B".
        if (at > 0)
            joined = joined->appending(at + 1 == items.size() ? *last : *mListSeparator);
        joined = joined->appending(*items[at]);
    }
    return joined;
}

platform::StringRef UI_ConflictText::OptionOfKeyword(const std::string& keyword,
                                                     const platform::StringRef& translation,
                                                     const platform::StringRef& option) const {
    platform::StringRef name = translation;
    if (!hasText(name))
        name = latin1(keyword.starts_with('*') ? keyword.substr(1) : keyword);
    return formatted(*mKeywordOption, {name, option});
}

platform::StringRef UI_ConflictText::CopyText(const KZOConflictExplanation& explanation) const {
    if (!explanation.IsBlocked())
        return nullptr;
    std::vector<platform::StringRef> selections;
    std::vector<platform::StringRef> choices;
    bool everyOneChangeable = true;
    for (const KZOForbiddingSelection& forbidding : explanation.forbiddenBy) {
        platform::StringRef option = optionName(forbidding.option);
        // Puts what the control shows first and the forbidding option after it, as in "Booklet
        // (Top Left)" for a shown Booklet that means Top Left.
        if (forbidding.shown)
            option = formatted(*mShownOption, {optionName(*forbidding.shown), option});
        selections.push_back(OptionOfKeyword(forbidding.keyword, forbidding.translation, option));

        std::vector<platform::StringRef> alternatives;
        for (const KZOOptionName& alternative : forbidding.alternatives)
            alternatives.push_back(optionName(alternative));
        // One selection without alternatives is enough to drop the second sentence. Its entry in
        // choices then has an empty list, but choices is not used in that case.
        everyOneChangeable = everyOneChangeable && !alternatives.empty();
        // The joined alternatives stand in the place of a single option, giving for example
        // "Staple: None or Top Left".
        choices.push_back(OptionOfKeyword(forbidding.keyword, forbidding.translation,
                                          Joined(alternatives, mListLastOr)));
    }
    platform::StringRef first = formatted(*mNotAvailableWith, {Joined(selections, mListLastAnd)});
    if (!everyOneChangeable)
        return first;
    platform::StringRef second = formatted(*mChooseToAllow, {Joined(choices, mGroupsLastAnd)});
    return formatted(*mTwoSentences, {first, second});
}
