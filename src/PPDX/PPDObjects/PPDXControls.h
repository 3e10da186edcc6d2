#pragma once

// The list of a model's controls, in the order added, with one list per control
// kind. The collection never owns the controls it lists.
//
// Two ways to walk and search it. First/Next/Find and the kinds' searches share
// cursors (one per list), so a search ends a walk of the same list. Shown(), All(),
// JobNotes() and the Lookup functions keep no state in the collection: use them
// wherever a walk may meet a search, such as a walk that asks the constraint question
// for each control.

#include "PPDX/PPDObjects/CountArray.h"
#include "PPDX/PPDObjects/KeywordPlaces.h"
#include "PPDX/PPDObjects/PPDXControl.h"
#include "PPDX/PPDObjects/ShownElements.h"
#include "core/PointerList.h"

#include <cstdint>
#include <memory>

class PPDXPopupControl;
class PPDXBooleanControl;
class PPDXRangeControl;
class PPDXSpecialOption;

class PPDXControls {
public:
    PPDXControls() = default;
    virtual ~PPDXControls();

    PPDXControls(const PPDXControls&) = delete;
    PPDXControls& operator=(const PPDXControls&) = delete;

    // Lists control among all controls and in the list of its kind. False for null,
    // and for a control of no known kind (it is then listed among all only).
    bool Add(PPDXControl* control);

    // Walk every control that the current display options show; kind receives the
    // control's kind when given. Null at the end.
    PPDXControl* First(CNTL_TYPE* kind = nullptr);
    PPDXControl* Next(CNTL_TYPE* kind = nullptr);

    // The first shown control whose keyword equals (exact) or contains keyword.
    // Moves the cursor of First/Next. Null keyword: null.
    PPDXControl* Find(const char* keyword, CNTL_TYPE* kind = nullptr, bool exact = true);

    // The controls the current display options (or the given ones) show, in order.
    ShownElements<PPDXControl> Shown() const;
    ShownElements<PPDXControl> Shown(_DISPLAY_OPTIONS_ options) const;
    // Every control, whatever the display options.
    const PointerList<PPDXControl>& All() const { return mControls; }

    // Find's answer without Find's cursor: the first control shown under the current
    // display options whose keyword equals (exact) or contains keyword. Null keyword:
    // null.
    PPDXControl* Lookup(const char* keyword, bool exact = true) const;

    // Searches of one kind's list, whatever the display options.
    PPDXPopupControl* FindPopup(const char* keyword, bool exact = true);
    PPDXBooleanControl* FindBoolean(const char* keyword, bool exact = true);
    PPDXRangeControl* FindRangeControl(const char* keyword, bool exact = true);
    PPDXSpecialOption* FindSpecialOption(const char* keyword, bool exact = true);
    // The same answers without the kinds' cursors.
    PPDXPopupControl* LookupPopup(const char* keyword, bool exact = true) const;
    PPDXBooleanControl* LookupBoolean(const char* keyword, bool exact = true) const;
    PPDXRangeControl* LookupRangeControl(const char* keyword, bool exact = true) const;
    PPDXSpecialOption* LookupSpecialOption(const char* keyword, bool exact = true) const;

    // Every job note, whatever the display options.
    PPDXControl* FirstJobNote();
    PPDXControl* NextJobNote();
    // The same walk without the cursor.
    const PointerList<PPDXControl>& JobNotes() const;

    // Job notes that are visible, with or without a parent, whatever the display
    // options.
    int32_t JobNoteCount() const;

    // Choice, boolean, range, real-range and custom-size controls shown under the
    // current display options, plus JobNoteCount. Special options are not counted.
    int32_t ControlCount() const;

    // True when no choice, boolean, range or real-range control is shown under the
    // current display options and there is no visible job note.
    bool Empty() const;

private:
    // The lists of the kinds, in this order.
    enum KindIndex {
        kPopupList,
        kBooleanList,
        kRangeList,
        kFloatRangeList,
        kJobNoteList,
        kSpecialOptionList,
        kCustomPageSizeList,
        kKindListCount
    };

    struct KindList {
        PointerList<PPDXControl> mList;
        PointerListItr<PPDXControl> mCursor = mList.End();
        CountArray mCounts;
    };

    static int KindIndexOf(CNTL_TYPE type);
    PPDXControl* NextShown(CNTL_TYPE* kind);
    PPDXControl* FindInKind(KindIndex index, const char* keyword, bool exact);
    PPDXControl* LookupInKind(KindIndex index, const char* keyword, bool exact) const;
    PPDXControl* NextInKind(KindIndex index);
    // The place of the first control shown under options whose keyword is keyword;
    // a null iterator when there is none.
    PointerListItr<PPDXControl> FindExact(const char* keyword, _DISPLAY_OPTIONS_ options) const;
    // How many controls of the kind the display options show.
    int32_t CountOf(KindIndex index, _DISPLAY_OPTIONS_ options) const;

    PointerList<PPDXControl> mControls;
    PointerListItr<PPDXControl> mCursor = mControls.End();
    // Made with the first control of its kind: a roll-down holds one or two
    // kinds at most.
    std::unique_ptr<KindList> mKinds[kKindListCount];
    // Every control's place in the list by keyword, so that an exact search
    // does not walk every control.
    mutable KeywordPlaces<PPDXControl> mByKeyword;
    // The index is built on the first exact search (a lookup too): most
    // collections (a roll-down's) are never searched.
    mutable bool mIndexed = false;
    void Index(PointerListItr<PPDXControl> at) const;
};
