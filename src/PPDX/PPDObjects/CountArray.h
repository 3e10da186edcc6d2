#pragma once

// Counters of one list of elements, taken from each element's state when it is
// added, from which the list's count under any display options follows.

#include "PPDX/PPDObjects/PPDXElement.h"

#include <cstdint>

struct CountArray {
    int32_t mTotal = 0;
    int32_t mOrphans = 0;
    int32_t mHidden = 0;
    int32_t mHiddenOrphans = 0;

    // Counts element as it is now; a later change of its parent or visibility is
    // not seen.
    void Count(const PPDXElement& element);

    // How many of the counted elements the display options show.
    int32_t CountFor(_DISPLAY_OPTIONS_ options) const;
};
