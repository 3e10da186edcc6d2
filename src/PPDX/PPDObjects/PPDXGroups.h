#pragma once

// The list of a model's groups (plain groups, roll-downs and scroll panes), or of
// the roll-downs of one scroll pane, in the order added. It never owns them.
//
// First/Next/Find share one cursor; Shown(), All() and Lookup keep none, so they
// serve walks that may meet a search of the same list.

#include "PPDX/PPDObjects/KeywordPlaces.h"
#include "PPDX/PPDObjects/PPDXGroup.h"
#include "PPDX/PPDObjects/ShownElements.h"
#include "core/PointerList.h"

#include <cstdint>

class PPDXGroups {
public:
    PPDXGroups() = default;
    virtual ~PPDXGroups();

    PPDXGroups(const PPDXGroups&) = delete;
    PPDXGroups& operator=(const PPDXGroups&) = delete;

    // Lists group and counts it as it is now (orphan, hidden). Null is ignored.
    void Add(PPDXGroup* group);

    // Walk the groups that the current display options show; null at the end.
    PPDXGroup* First();
    PPDXGroup* Next();

    // The first group, shown or not, whose name equals (exact) or contains name.
    PPDXGroup* Find(const char* name, bool exact = true);

    // The groups the current display options (or the given ones) show, in order.
    ShownElements<PPDXGroup> Shown() const;
    ShownElements<PPDXGroup> Shown(_DISPLAY_OPTIONS_ options) const;
    // Every group, whatever the display options.
    const PointerList<PPDXGroup>& All() const { return mGroups; }
    // Find's answer without Find's cursor.
    PPDXGroup* Lookup(const char* name, bool exact = true) const;

    // True when no group was ever added.
    bool Empty() const { return mTotal == 0; }

    int32_t Total() const { return mTotal; }
    int32_t Orphans() const { return mOrphans; }
    int32_t Hidden() const { return mHidden; }

private:
    PPDXGroup* NextShown();

    PointerList<PPDXGroup> mGroups;
    PointerListItr<PPDXGroup> mCursor = mGroups.End();
    // Every group's place by name, so that an exact search does not walk every
    // group.
    KeywordPlaces<PPDXGroup> mByName;
    int32_t mTotal = 0;
    int32_t mOrphans = 0;
    int32_t mHidden = 0;
};
