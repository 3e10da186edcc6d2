#pragma once

#include "PPDX/KZOConflictExplanation.h"
#include "constraints/ConflictExplainer.h"

#include <cstdint>
#include <vector>

class KZOPPD;

// KZOConflictExplainer: why a choice of the model is not available, and what
// to change so that it is. It asks the model's constraint facade exactly as
// KZOPPD::IsKVConstrained does (the same stores, the same engine, inside the
// same print-size rule), so an explanation is blocked exactly when
// IsKVConstrained answers true for the same keyword, option and selections;
// what the panel greys is what this explains. Constraints added as requires
// never block and never show.
//
// Use:
//   - KZOConflictExplanation why = KZOConflictExplainer(model).Explain(
//         "*KZStaple", "TopLeft");
//   - why.IsBlocked() == model.IsKVConstrained("*KZStaple", "TopLeft");
//   - why.forbiddenBy names each forbidding selection with its display names
//     and the options to change it to; UI_ConflictText makes the sentence;
//   - the panel asks for a greyed menu item (the control's keyword and the
//     item's keyword) or a disabled check box (the keyword and "True" or
//     "False", the value the box would take).
//
// While the print size follows the page size, a forbidding print size is the
// page size's value, with "SameAsPageSize" as what the control shows, and
// alternatives of the print-size and page-size keywords are tested through
// the controls themselves: each is set, the question asked again under the
// rule, and the control's value put back. As with IsKVConstrained, the
// controls and the facade read as before once Explain returns.
//
// Keywords carry their asterisk; texts are the PPD's 8-bit text. A keyword the
// facade does not know is allowed; an option it does not know, of a known
// keyword, is blocked when any option of the keyword is (the facade's rule).
// The explainer refers to the model, which must outlive it.
class KZOConflictExplainer {
public:
    explicit KZOConflictExplainer(KZOPPD& model);

    KZOConflictExplanation Explain(const char* keyword, const char* option);

private:
    // The store's explanation under the print-size rule; following tells
    // whether the print size followed the page size meanwhile.
    KVExplanation ExplainIds(const char* keyword, const char* option, bool& following);
    // The forbidding selections alone, under the print-size rule.
    std::vector<KVPair> BlockersOf(const char* keyword, const char* option);
    // Whether changing the control of key to option, every other selection as
    // it is, leaves only keys of before forbidding (keyword, option), and not
    // key itself. Asked through the control and the rule.
    bool ChangeClears(const char* keyword, const char* option, const char* key,
                      const char* changedOption, const std::vector<int32_t>& before);
    platform::StringRef KeywordTranslation(const char* keyword);
    KZOOptionName OptionName(const char* keyword, const char* option);

    KZOPPD& mModel;
};
