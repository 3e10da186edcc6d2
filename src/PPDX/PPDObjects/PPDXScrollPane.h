#pragma once

// A group that shows roll-downs; its parent, once linked, is a property page. It
// owns the list of its roll-downs, not the roll-downs.

#include "PPDX/PPDObjects/PPDXGroup.h"
#include "PPDX/PPDObjects/PPDXGroups.h"

class PPDXScrollPane : public PPDXGroup {
public:
    PPDXScrollPane(const char* name, platform::StringRef translation, bool visible)
        : PPDXGroup(name, std::move(translation), visible) {}
    ~PPDXScrollPane() override;

    PPDXGroups* RollDowns() { return &mRollDowns; }

private:
    PPDXGroups mRollDowns;
};
