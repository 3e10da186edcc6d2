#pragma once

// The group of a printer's installable options (the finisher, disk and trays it
// has fitted): they describe the printer rather than a job, so the panel neither
// offers them as shortcuts nor resets them, and the job-properties application
// gets them marked.

#include "PPDX/PPDObjects/PPDXElement.h"

#include <string_view>

inline constexpr std::string_view kInstallableGroupName = "KZPPInstallableOptions";

// True when element is that group; false for null.
inline bool IsInstallableGroup(const PPDXElement* element) {
    return element != nullptr && element->Keyword() != nullptr &&
           element->Keyword() == kInstallableGroupName;
}

// True when the element (a control) sits in that group.
inline bool IsInInstallableGroup(const PPDXElement& element) {
    return IsInstallableGroup(element.GetParent());
}
