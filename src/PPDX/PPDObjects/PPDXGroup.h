#pragma once

// A named group of options: the keyword is the group's name, the translation its
// display name. Roll-downs and scroll panes are groups that hold something.

#include "PPDX/PPDObjects/PPDXElement.h"

class PPDXGroup : public PPDXElement {
public:
    PPDXGroup(const char* name, platform::StringRef translation, bool visible)
        : PPDXElement(name, std::move(translation), visible) {}
    ~PPDXGroup() override;
};
