#pragma once

#include "PPDX/KZOConflictExplanation.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/String.h"

#include <string_view>
#include <vector>

// UI_ConflictText: the sentence that tells a person why a choice is greyed and
// what to change, such as "Not available with Staple: Top Left. Choose Staple:
// None to allow it." The panel shows it as the tooltip of a greyed menu item
// or check box; kzoppd why prints it.
//
// Use:
//   - UI_ConflictText texts(*bundle);   // once, with the plug-in's bundle
//   - platform::StringRef tip = texts.CopyText(
//         KZOConflictExplainer(model).Explain(keyword, option));
//   - tip is null when the choice is allowed.
//
// The fixed texts come from the bundle's default strings table ("Localizable",
// in the user's language when the bundle has it), by these keys; a key the
// table lacks reads as the key itself, as every lookup of the bundle does:
//   ConflictNotAvailableWith  "Not available with %@."
//   ConflictChooseToAllow     "Choose %@ to allow it."
//   ConflictTwoSentences      "%1$@ %2$@"
//   ConflictKeywordOption     "%1$@: %2$@"      keyword's name, option's name
//   ConflictShownOption       "%1$@ (%2$@)"     what the control shows, what it means
//   ConflictListSeparator     ", "
//   ConflictListLastAnd       " and "           between the last two selections
//   ConflictListLastOr        " or "            between the last two alternatives
//   ConflictGroupsLastAnd     ", and "          between the last two keywords to change
// "%@" takes the next argument, "%N$@" the N-th, "%%" is a percent sign.
//
// Names are the PPD's display names (the control's translation, the item's
// translation); a keyword without one reads as itself without its asterisk,
// an option without one as its option keyword (bytes read as ISO Latin-1).
// The second sentence is given only when every forbidding selection has an
// alternative: changing every one of them is what allows the choice.
class UI_ConflictText {
public:
    // Reads the fixed texts from the bundle's table now; the bundle is not kept.
    explicit UI_ConflictText(const platform::Bundle& bundle,
                             std::string_view table = platform::Bundle::kDefaultTable);

    // A new sentence for the explanation; null when it is not blocked.
    platform::StringRef CopyText(const KZOConflictExplanation& explanation) const;

private:
    // items joined by the separator, the last two by last.
    platform::StringRef Joined(const std::vector<platform::StringRef>& items,
                               const platform::StringRef& last) const;
    platform::StringRef OptionOfKeyword(const std::string& keyword,
                                        const platform::StringRef& translation,
                                        const platform::StringRef& option) const;

    platform::StringRef mNotAvailableWith;
    platform::StringRef mChooseToAllow;
    platform::StringRef mTwoSentences;
    platform::StringRef mKeywordOption;
    platform::StringRef mShownOption;
    platform::StringRef mListSeparator;
    platform::StringRef mListLastAnd;
    platform::StringRef mListLastOr;
    platform::StringRef mGroupsLastAnd;
};
