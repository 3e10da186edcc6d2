#pragma once

// A group whose controls are shown together; its parent, once linked, is a scroll
// pane. It owns the list of its controls, not the controls.

#include "PPDX/PPDObjects/PPDXControls.h"
#include "PPDX/PPDObjects/PPDXGroup.h"

class PPDXRollDown : public PPDXGroup {
public:
    PPDXRollDown(const char* name, platform::StringRef translation, bool visible)
        : PPDXGroup(name, std::move(translation), visible) {}
    ~PPDXRollDown() override;

    PPDXControls* Controls() { return &mControls; }

private:
    PPDXControls mControls;
};
