#pragma once

// The controls of the basic panel's shortcut list, in the order given. It never
// owns them. Its walks answer the choice controls only: First/Next with the list's
// cursor, Popups() and Lookup without it.

#include "PPDX/PPDObjects/PPDXControl.h"
#include "core/PointerList.h"
#include "core/PointerListWalk.h"

#include <cstdint>

class PPDXPopupControl;

class PPDXShortcuts {
    // Accepts the choice controls.
    struct IsPopup {
        bool operator()(const PPDXControl* control) const {
            return control != nullptr && control->Type() == kControlPopup;
        }
    };

public:
    using PopupWalk = PointerListWalk<PPDXControl, IsPopup, PPDXPopupControl>;

    PPDXShortcuts() = default;
    // Lists the controls of controls, in order.
    explicit PPDXShortcuts(const PointerList<PPDXControl>& controls);
    virtual ~PPDXShortcuts();

    PPDXShortcuts(const PPDXShortcuts&) = delete;
    PPDXShortcuts& operator=(const PPDXShortcuts&) = delete;

    // Walk the choice controls of the list; other kinds are skipped. Null at the end.
    PPDXPopupControl* First();
    PPDXPopupControl* Next();

    // The same walk without the cursor.
    PopupWalk Popups() const { return PopupWalk(mControls, IsPopup{}); }
    // The first choice control of the list whose keyword is keyword; null when
    // there is none or keyword is null.
    PPDXPopupControl* Lookup(const char* keyword) const;

    // Every control of the list, whatever its kind (for tools that report the list).
    const PointerList<PPDXControl>& Controls() const { return mControls; }

private:
    PointerList<PPDXControl> mControls;
    PointerListItr<PPDXControl> mCursor = mControls.End();
};
