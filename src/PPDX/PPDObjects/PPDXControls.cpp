/*
 * Keeps the options in one list in the order added, and again in a list per kind with counters for
 * it. First, Next and the Find methods move a stored cursor, while Shown and the Lookup methods
 * leave the cursors alone and can be used in the middle of a walk. Searches over the whole list
 * pass over controls that the current KZOPPD options do not show; searches within a kind ignore
 * those options. Exact searches of the whole list go through a keyword index, built by the first
 * of them and kept up by Add from then on.
 */
#include "PPDX/PPDObjects/PPDXControls.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "PPDX/PPDObjects/KeywordMatch.h"

PPDXControls::~PPDXControls() = default;

int PPDXControls::KindIndexOf(CNTL_TYPE type) {
    switch (type) {
    case kControlJobNote:
        return kJobNoteList;
    case kControlBoolean:
        return kBooleanList;
    case kControlPopup:
        return kPopupList;
    case kControlRange:
        return kRangeList;
    case kControlFloatRange:
        return kFloatRangeList;
    case kControlCustomPageSize:
        return kCustomPageSizeList;
    case kControlSpecialOption:
        return kSpecialOptionList;
    // A plain control has no list of its own, so callers must test for -1 before using the answer
    // as an index.
    default:
        return -1;
    }
}

void PPDXControls::Index(PointerListItr<PPDXControl> at) const {
    mByKeyword.Add(at);
}

bool PPDXControls::Add(PPDXControl* control) {
    if (control == nullptr)
        return false;
    PointerListItr<PPDXControl> at = mControls.InsertBefore(mControls.End(), control);
    // Before the first exact search nothing is indexed here, since FindExact then takes in the
    // whole list at once; indexing now as well would enter the place twice.
    if (mIndexed)
        Index(at);
    int index = KindIndexOf(control->Type());
    // The control is already in the overall list at this point, so a walk or Lookup can meet it
    // although the answer is false.
    if (index < 0)
        return false;
    std::unique_ptr<KindList>& kind = mKinds[index];
    // A kind's list exists only once it has a control, which is why the other methods test the
    // pointer for null.
    if (!kind)
        kind = std::make_unique<KindList>();
    kind->mList.PushBack(control);
    // The counters read the orphan and visible state now, so both have to be settled before the
    // control is added.
    kind->mCounts.Count(*control);
    return true;
}

PPDXControl* PPDXControls::NextShown(CNTL_TYPE* kind) {
    _DISPLAY_OPTIONS_ options = KZOPPD::Options();
    for (; mCursor != mControls.End(); ++mCursor) {
        PPDXControl* control = *mCursor;
        if (control->OkayToDisplay(options)) {
            // Stepping past the control before answering lets the next call go on behind it
            // instead of finding it again.
            ++mCursor;
            if (kind != nullptr)
                *kind = control->Type();
            return control;
        }
    }
    return nullptr;
}

PPDXControl* PPDXControls::First(CNTL_TYPE* kind) {
    mCursor = mControls.Begin();
    return NextShown(kind);
}

PPDXControl* PPDXControls::Next(CNTL_TYPE* kind) {
    return NextShown(kind);
}

ShownElements<PPDXControl> PPDXControls::Shown() const {
    return Shown(KZOPPD::Options());
}

ShownElements<PPDXControl> PPDXControls::Shown(_DISPLAY_OPTIONS_ options) const {
    return ShownElements<PPDXControl>(mControls, ShownUnder{options});
}

// The keyword must not be null, as it is turned into a string_view; both callers test that first.
// Although const, the first call fills the index.
PointerListItr<PPDXControl> PPDXControls::FindExact(const char* keyword,
                                                    _DISPLAY_OPTIONS_ options) const {
    if (!mIndexed) {
        for (PointerListItr<PPDXControl> at = mControls.Begin(); at != mControls.End(); ++at)
            Index(at);
        mIndexed = true;
    }
    // The display test is part of the search: when two controls share a keyword and the first is
    // not shown, the second is found, just as a walk over the shown controls would find it.
    return mByKeyword.Find(keyword, [&](PointerListItr<PPDXControl> place) {
        return (*place)->OkayToDisplay(options);
    });
}

PPDXControl* PPDXControls::Lookup(const char* keyword, bool exact) const {
    if (keyword == nullptr)
        return nullptr;
    const _DISPLAY_OPTIONS_ options = KZOPPD::Options();
    if (exact) {
        PointerListItr<PPDXControl> at = FindExact(keyword, options);
        // A null iterator means not found and must not be dereferenced.
        return at == PointerListItr<PPDXControl>() ? nullptr : *at;
    }
    for (PPDXControl* control : Shown(options))
        if (KeywordMatches(control->Keyword(), keyword, exact))
            return control;
    return nullptr;
}

PPDXControl* PPDXControls::Find(const char* keyword, CNTL_TYPE* kind, bool exact) {
    // A null keyword leaves the cursor where it was, unlike a search that finds nothing, which
    // moves it to the end.
    if (keyword == nullptr)
        return nullptr;
    if (exact) {
        // The same answer and cursor as the walk below, from the keyword index.
        PointerListItr<PPDXControl> at = FindExact(keyword, KZOPPD::Options());
        if (at == PointerListItr<PPDXControl>()) {
            mCursor = mControls.End();
            return nullptr;
        }
        PPDXControl* control = *at;
        // The cursor goes one past the match, so Next continues behind it as it does after the
        // walk below. The control was read before, because the increment changes at.
        mCursor = ++at;
        if (kind != nullptr)
            *kind = control->Type();
        return control;
    }
    // The kind is collected locally so that the caller's variable is written only on a match and
    // not for each control passed.
    CNTL_TYPE found = kControlPlain;
    for (PPDXControl* control = First(&found); control != nullptr; control = Next(&found)) {
        if (KeywordMatches(control->Keyword(), keyword, exact)) {
            if (kind != nullptr)
                *kind = found;
            return control;
        }
    }
    return nullptr;
}

// Each kind has one cursor, so a search in a kind and a walk over the same kind disturb each
// other, but not those of other kinds.
PPDXControl* PPDXControls::NextInKind(KindIndex index) {
    KindList* kind = mKinds[index].get();
    if (kind == nullptr || kind->mCursor == kind->mList.End())
        return nullptr;
    PPDXControl* control = *kind->mCursor;
    ++kind->mCursor;
    return control;
}

PPDXControl* PPDXControls::FindInKind(KindIndex index, const char* keyword, bool exact) {
    KindList* kind = mKinds[index].get();
    if (keyword == nullptr || kind == nullptr)
        return nullptr;
    kind->mCursor = kind->mList.Begin();
    // On a match the kind's cursor already stands behind the control; without one it is at the
    // end.
    for (PPDXControl* control = NextInKind(index); control != nullptr; control = NextInKind(index))
        if (KeywordMatches(control->Keyword(), keyword, exact))
            return control;
    return nullptr;
}

PPDXControl* PPDXControls::LookupInKind(KindIndex index, const char* keyword, bool exact) const {
    const KindList* kind = mKinds[index].get();
    if (keyword == nullptr || kind == nullptr)
        return nullptr;
    // Walks the list directly instead of using the kind's cursor, so a FirstJobNote and
    // NextJobNote style walk is not disturbed.
    for (PPDXControl* control : kind->mList)
        if (KeywordMatches(control->Keyword(), keyword, exact))
            return control;
    return nullptr;
}

PPDXPopupControl* PPDXControls::FindPopup(const char* keyword, bool exact) {
    // The cast relies on Add having filed the control by its Type: a class that sets another
    // class's type would be cast wrongly here. The same holds for the other typed searches.
    return static_cast<PPDXPopupControl*>(FindInKind(kPopupList, keyword, exact));
}

PPDXBooleanControl* PPDXControls::FindBoolean(const char* keyword, bool exact) {
    return static_cast<PPDXBooleanControl*>(FindInKind(kBooleanList, keyword, exact));
}

PPDXRangeControl* PPDXControls::FindRangeControl(const char* keyword, bool exact) {
    return static_cast<PPDXRangeControl*>(FindInKind(kRangeList, keyword, exact));
}

PPDXSpecialOption* PPDXControls::FindSpecialOption(const char* keyword, bool exact) {
    return static_cast<PPDXSpecialOption*>(FindInKind(kSpecialOptionList, keyword, exact));
}

PPDXPopupControl* PPDXControls::LookupPopup(const char* keyword, bool exact) const {
    return static_cast<PPDXPopupControl*>(LookupInKind(kPopupList, keyword, exact));
}

PPDXBooleanControl* PPDXControls::LookupBoolean(const char* keyword, bool exact) const {
    return static_cast<PPDXBooleanControl*>(LookupInKind(kBooleanList, keyword, exact));
}

PPDXRangeControl* PPDXControls::LookupRangeControl(const char* keyword, bool exact) const {
    return static_cast<PPDXRangeControl*>(LookupInKind(kRangeList, keyword, exact));
}

PPDXSpecialOption* PPDXControls::LookupSpecialOption(const char* keyword, bool exact) const {
    return static_cast<PPDXSpecialOption*>(LookupInKind(kSpecialOptionList, keyword, exact));
}

const PointerList<PPDXControl>& PPDXControls::JobNotes() const {
    // The answer is a reference, so the empty list has to outlive the call; being static, it is
    // shared by all collections.
    static const PointerList<PPDXControl> kNoJobNotes;
    const KindList* notes = mKinds[kJobNoteList].get();
    return notes != nullptr ? notes->mList : kNoJobNotes;
}

PPDXControl* PPDXControls::FirstJobNote() {
    if (KindList* notes = mKinds[kJobNoteList].get())
        notes->mCursor = notes->mList.Begin();
    // With no job notes there is no cursor to reset, and NextInKind answers null.
    return NextInKind(kJobNoteList);
}

PPDXControl* PPDXControls::NextJobNote() {
    return NextInKind(kJobNoteList);
}

int32_t PPDXControls::CountOf(KindIndex index, _DISPLAY_OPTIONS_ options) const {
    const KindList* kind = mKinds[index].get();
    return kind != nullptr ? kind->mCounts.CountFor(options) : 0;
}

int32_t PPDXControls::JobNoteCount() const {
    // The display options in force play no part: orphans count and hidden notes do not. Of 5 notes
    // with 2 orphans and 1 hidden, 4 are counted.
    return CountOf(kJobNoteList, kDisplayIncludeOrphans);
}

int32_t PPDXControls::ControlCount() const {
    _DISPLAY_OPTIONS_ options = KZOPPD::Options();
    int32_t count = JobNoteCount();
    // Special options and plain controls are left out of the sum, so it can be smaller than the
    // number of controls a walk meets.
    for (KindIndex index :
         {kPopupList, kBooleanList, kRangeList, kFloatRangeList, kCustomPageSizeList})
        count += CountOf(index, options);
    return count;
}

bool PPDXControls::Empty() const {
    _DISPLAY_OPTIONS_ options = KZOPPD::Options();
    // Custom page sizes and special options are not looked at, so a collection showing nothing
    // else answers true.
    for (KindIndex index : {kPopupList, kBooleanList, kRangeList, kFloatRangeList})
        if (CountOf(index, options) != 0)
            return false;
    return JobNoteCount() == 0;
}
