#pragma once

// A group name that a PPD has declared and no parent line has made into a scroll
// pane or a roll-down yet. The model keeps these records only while it reads its
// PPD (and for the groups that options added later name).

#include "core/CString.h"
#include "platform/foundation/String.h"

struct GroupName {
    GroupName(const char* groupName, platform::StringRef text, bool isVisible)
        : name(groupName), translation(std::move(text)),
          translation8(translation ? CString(translation) : CString()), visible(isVisible) {}

    CString name;
    // The display name; may be absent.
    platform::StringRef translation;
    // The display name as 8-bit text; absent with it.
    CString translation8;
    bool visible;
};
