#pragma once

// The list of a model's controls, in the order added, with one list per control
// kind. The collection never owns the controls it lists.

#include "PPDX/PPDObjects/CountArray.h"
#include "PPDX/PPDObjects/KeywordPlaces.h"
#include "PPDX/PPDObjects/PPDXControl.h"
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

    // Searches of one kind's list, whatever the display options.
    PPDXPopupControl* FindPopup(const char* keyword, bool exact = true);
    PPDXBooleanControl* FindBoolean(const char* keyword, bool exact = true);
    PPDXRangeControl* FindRangeControl(const char* keyword, bool exact = true);
    PPDXSpecialOption* FindSpecialOption(const char* keyword, bool exact = true);

    // Every job note, whatever the display options.
    PPDXControl* FirstJobNote();
    PPDXControl* NextJobNote();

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
    PPDXControl* NextInKind(KindIndex index);
    // How many controls of the kind the display options show.
    int32_t CountOf(KindIndex index, _DISPLAY_OPTIONS_ options) const;

    PointerList<PPDXControl> mControls;
    PointerListItr<PPDXControl> mCursor = mControls.End();
    // Made with the first control of its kind: a roll-down holds one or two
    // kinds at most.
    std::unique_ptr<KindList> mKinds[kKindListCount];
    // Every control's place in the list by keyword, so that an exact search
    // does not walk every control.
    KeywordPlaces<PPDXControl> mByKeyword;
    // The index is built on the first exact search: most collections (a
    // roll-down's) are never searched.
    bool mIndexed = false;
    void Index(PointerListItr<PPDXControl> at);
};
