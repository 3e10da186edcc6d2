#pragma once

// Why a choice is not available, in the model's own words: keywords and
// options as the PPD writes them (8-bit text), with the display names the
// PPD gives them (Unicode). KZOConflictExplainer makes these;
// UI_ConflictText turns one into the sentence a person reads.

#include "platform/foundation/String.h"

#include <optional>
#include <string>
#include <vector>

// One option of a keyword: its option keyword and the PPD's display name of
// it (null when the PPD gives none).
struct KZOOptionName {
    std::string option;
    platform::StringRef translation;
};

// A current selection that forbids the wanted option.
struct KZOForbiddingSelection {
    // The keyword (with its asterisk) and the display name of its control
    // (null when no choice or boolean control has the keyword).
    std::string keyword;
    platform::StringRef translation;
    // The option the constraint names, as the constraint test sees it
    // selected.
    KZOOptionName option;
    // What the control itself shows, when that differs from option: while the
    // print size follows the page size, "SameAsPageSize", and option is the
    // page size's value.
    std::optional<KZOOptionName> shown;
    // Options of the keyword to change it to, in the control's order. Each was
    // tested: with this keyword changed to it and every other selection as it
    // is, this selection no longer forbids the wanted option and none that did
    // not forbid it before does. Changing every forbidding selection to one of
    // its alternatives makes the wanted option allowed.
    std::vector<KZOOptionName> alternatives;
};

struct KZOConflictExplanation {
    // The wanted choice: keyword, control display name, option.
    std::string keyword;
    platform::StringRef translation;
    KZOOptionName option;
    // In the order the constraint lines list them; empty when the option is
    // allowed.
    std::vector<KZOForbiddingSelection> forbiddenBy;

    bool IsBlocked() const { return !forbiddenBy.empty(); }
};
