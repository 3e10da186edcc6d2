/*
 * Tallies elements by orphan and hidden state, and derives each display count from the tallies
 * without walking the list again.
 */
#include "PPDX/PPDObjects/CountArray.h"

void CountArray::Count(const PPDXElement& element) {
    ++mTotal;
    if (element.IsOrphan())
        ++mOrphans;
    if (!element.IsVisible())
        ++mHidden;
    if (element.IsOrphan() && !element.IsVisible())
        ++mHiddenOrphans;
}

int32_t CountArray::CountFor(_DISPLAY_OPTIONS_ options) const {
    switch (options) {
    case kDisplayDefault:
        // Hidden orphans are subtracted twice, so they are added back: 10 elements, 3 orphans, 4
        // hidden and 2 both give 5.
        return mTotal - mOrphans - mHidden + mHiddenOrphans;
    case kDisplayIncludeOrphans:
        return mTotal - mHidden;
    case kDisplayIncludeHidden:
        return mTotal - mOrphans;
    default:
        return mTotal;
    }
}
