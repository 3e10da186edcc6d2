/*
 * Puts the question of a blocked option to the constraint facade and turns the ids it answers into
 * keywords, options and display names. Explain collects the blockers inside the print-size rule,
 * which has ended by the time names are looked up. Alternatives of the print-size and page-size
 * keywords then go through ChangeClears, which sets the real control, asks again with BlockersOf
 * and restores the value. Selections therefore change briefly during a call, so the model must not
 * be read from elsewhere meanwhile.
 */
#include "PPDX/KZOConflictExplainer.h"

#include "PPDUtils/TextConverter.h"
#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/ValueString.h"
#include "PPDX/ScopedPrintSizeAsPageSize.h"
#include "constraints/ConflictExplainer.h"
#include "constraints/UIConstraints.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Null counts as empty text, so null equals "" and strcmp never receives a null pointer.
bool sameText(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// The print size follows the page size and the page size moves the print
// size: changing either can change what the rule tests.
bool isRuleKeyword(const char* keyword) {
    return sameText(keyword, kPrintSizeKeyword) || sameText(keyword, kPageSizeKeyword);
}

// Stands in when the model has no text converter; ISO 8859-1 maps every byte to a character, so
// odd bytes do not make the decoding fail.
platform::StringRef latin1(const char* text) {
    return platform::String::fromBytes(text ? text : "", platform::TextEncoding::Iso8859_1);
}

// Sets a choice control to another option for a while and puts its value back.
// The option goes in as the controls' value strings do, in the system encoding.
class ScopedChoice {
public:
    // The old value is copied in the initializer list, before the body overwrites it.
    ScopedChoice(PPDXPopupControl& control, const char* option)
        : mControl(control), mBefore(control.CopyCurrentControlValueString()) {
        mControl.SetCurrentControlWithCFString(NewSystemString(option).get());
    }
    ~ScopedChoice() { mControl.SetCurrentControlWithCFString(mBefore.get()); }
    // A copy would restore the old value a second time, possibly over a later choice.
    ScopedChoice(const ScopedChoice&) = delete;
    ScopedChoice& operator=(const ScopedChoice&) = delete;

private:
    PPDXPopupControl& mControl;
    platform::StringRef mBefore;
};

} // namespace

KZOConflictExplainer::KZOConflictExplainer(KZOPPD& model) : mModel(model) {}

// The facade is dereferenced unchecked, so the caller tests it first, as Explain does. The rule
// lasts until asPageSize goes out of scope, which is why following is read here and handed out
// along with the ids.
KVExplanation KZOConflictExplainer::ExplainIds(const char* keyword, const char* option,
                                               bool& following) {
    const UIConstraints& facade = *mModel.GetUIConstraints();
    ScopedPrintSizeAsPageSize asPageSize(mModel);
    following = asPageSize.FollowingPrintSize() != nullptr;
    const CStringSoup& strings = facade.Strings();
    return ConflictExplainer(facade).Explain({strings.Find(keyword), strings.Find(option)});
}

std::vector<KVPair> KZOConflictExplainer::BlockersOf(const char* keyword, const char* option) {
    const UIConstraints& facade = *mModel.GetUIConstraints();
    ScopedPrintSizeAsPageSize asPageSize(mModel);
    const CStringSoup& strings = facade.Strings();
    return ConflictExplainer(facade).Blockers({strings.Find(keyword), strings.Find(option)});
}

KZOConflictExplanation KZOConflictExplainer::Explain(const char* keyword, const char* option) {
    // Filled in before the checks, so an allowed option still comes back with its names.
    KZOConflictExplanation explanation{
        keyword ? keyword : "", KeywordTranslation(keyword), OptionName(keyword, option), {}};
    // As IsKVConstrained: a model without a facade or controls blocks nothing.
    if (!mModel.GetUIConstraints() || !mModel.GetControls())
        return explanation;

    bool following = false;
    const KVExplanation ids = ExplainIds(keyword, option, following);
    const CStringSoup& strings = mModel.GetUIConstraints()->Strings();
    // Gathered in full before the main loop: ChangeClears must tell a newly arisen blocker from
    // one that was already there, even one the loop has yet to reach.
    std::vector<int32_t> blockerKeys;
    for (const KVBlocker& blocker : ids.blockers)
        blockerKeys.push_back(blocker.selection.key);

    for (const KVBlocker& blocker : ids.blockers) {
        // Copied: the explanation must not point into the facade's table.
        const std::string key = strings.Find(blocker.selection.key);
        const std::string selected = strings.Find(blocker.selection.option);
        KZOForbiddingSelection forbidding{key,
                                          KeywordTranslation(key.c_str()),
                                          OptionName(key.c_str(), selected.c_str()),
                                          std::nullopt,
                                          {}};
        // With page size A4 and the print size following it, selected is "A4" while the control
        // shows "SameAsPageSize"; shown carries the latter. Otherwise it stays empty.
        if (following && key == kPrintSizeKeyword && selected != kSameAsPageSize)
            forbidding.shown = OptionName(kPrintSizeKeyword, kSameAsPageSize);
        for (int32_t alternative : blocker.alternatives) {
            const char* other = strings.Find(alternative);
            // For other keywords the facade's alternatives are taken as they stand.
            if (isRuleKeyword(key.c_str()) &&
                !ChangeClears(keyword, option, key.c_str(), other, blockerKeys))
                continue;
            forbidding.alternatives.push_back(OptionName(key.c_str(), other));
        }
        explanation.forbiddenBy.push_back(std::move(forbidding));
    }
    return explanation;
}

bool KZOConflictExplainer::ChangeClears(const char* keyword, const char* option, const char* key,
                                        const char* changedOption,
                                        const std::vector<int32_t>& before) {
    PPDXPopupControl* control = mModel.GetControls()->FindPopup(key);
    // Without a choice control to change, the store's own test stands.
    if (!control || !control->CopyCurrentControlValueString())
        return true;
    // Must precede BlockersOf: the print-size rule opened there then starts from the changed
    // value, and is undone before this object restores the old one.
    ScopedChoice changed(*control, changedOption);
    const std::vector<KVPair> after = BlockersOf(keyword, option);
    const int32_t changedKey = mModel.GetUIConstraints()->Strings().Find(key);
    // If page size and staple blocked before and the page size is changed, {staple} or nothing
    // left passes; {page size} fails as not cleared, and {staple, duplex} fails because duplex is
    // new.
    return std::all_of(after.begin(), after.end(), [&](KVPair still) {
        return still.key != changedKey &&
               std::find(before.begin(), before.end(), still.key) != before.end();
    });
}

platform::StringRef KZOConflictExplainer::KeywordTranslation(const char* keyword) {
    PPDXControls* controls = mModel.GetControls();
    if (!controls || !keyword)
        return nullptr;
    if (PPDXPopupControl* popup = controls->FindPopup(keyword))
        return popup->Translation();
    if (PPDXBooleanControl* boolean = controls->FindBoolean(keyword))
        return boolean->Translation();
    return nullptr;
}

// The translation stays null when the controls, the keyword's control or the option is not found;
// the option text is filled in regardless.
KZOOptionName KZOConflictExplainer::OptionName(const char* keyword, const char* option) {
    KZOOptionName name{option ? option : "", nullptr};
    PPDXControls* controls = mModel.GetControls();
    if (!controls || !keyword || !option)
        return name;
    if (PPDXPopupControl* popup = controls->FindPopup(keyword)) {
        for (const _PopupItem& item : popup->Items())
            if (sameText(item.mKeyword, option)) {
                name.translation = item.mTranslation;
                break;
            }
    } else if (PPDXBooleanControl* boolean = controls->FindBoolean(keyword)) {
        // The two states' texts are kept as the PPD wrote them.
        const std::string_view state = option;
        // The match is exact: "true" gets no translation.
        const char* text = state == "True"    ? boolean->TrueText()
                           : state == "False" ? boolean->FalseText()
                                              : nullptr;
        if (text) {
            TextConverter* converter = mModel.GetTextConverter();
            name.translation = converter ? converter->ConvertToCFString(text) : latin1(text);
        }
    }
    return name;
}
