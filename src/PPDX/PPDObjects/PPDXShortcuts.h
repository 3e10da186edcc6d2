#pragma once

// The controls of the basic panel's shortcut list, in the order given. It never
// owns them. Its walk answers the choice controls only.

#include "PPDX/PPDObjects/PPDXControl.h"
#include "core/PointerList.h"

#include <cstdint>

class PPDXPopupControl;

class PPDXShortcuts {
public:
    PPDXShortcuts() = default;
    // Lists the controls of controls, in order.
    explicit PPDXShortcuts(const PointerList<PPDXControl>& controls);
    virtual ~PPDXShortcuts();

    PPDXShortcuts(const PPDXShortcuts&) = delete;
    PPDXShortcuts& operator=(const PPDXShortcuts&) = delete;

    // Walk the choice controls of the list; other kinds are skipped. Null at the end.
    PPDXPopupControl* First();
    PPDXPopupControl* Next();

    // Every control of the list, whatever its kind (for tools that report the list).
    const PointerList<PPDXControl>& Controls() const { return mControls; }

private:
    PointerList<PPDXControl> mControls;
    PointerListItr<PPDXControl> mCursor = mControls.End();
};
