/*
 * Lists groups in order and keeps beside the list a name index, which exact searches use, while
 * partial searches walk the list. First, Next and Find move one shared cursor, which after a hit
 * rests one place past the group returned; Shown and Lookup leave it alone.
 */
#include "PPDX/PPDObjects/PPDXGroups.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/KeywordMatch.h"

PPDXGroups::~PPDXGroups() = default;

void PPDXGroups::Add(PPDXGroup* group) {
    if (group == nullptr)
        return;
    // The index stores the place that the insertion returns, so the group must be in the list
    // before it is indexed.
    PointerListItr<PPDXGroup> at = mGroups.InsertBefore(mGroups.End(), group);
    mByName.Add(at);
    ++mTotal;
    if (group->IsOrphan())
        ++mOrphans;
    if (!group->IsVisible())
        ++mHidden;
}

PPDXGroup* PPDXGroups::NextShown() {
    _DISPLAY_OPTIONS_ options = KZOPPD::Options();
    while (mCursor != mGroups.End()) {
        PPDXGroup* group = *mCursor;
        ++mCursor;
        if (group->OkayToDisplay(options))
            return group;
    }
    return nullptr;
}

PPDXGroup* PPDXGroups::First() {
    mCursor = mGroups.Begin();
    return NextShown();
}

PPDXGroup* PPDXGroups::Next() {
    return NextShown();
}

PPDXGroup* PPDXGroups::Find(const char* name, bool exact) {
    if (name == nullptr)
        return nullptr;
    if (exact) {
        // The same answer and cursor as the walk below, from the name index.
        mCursor = mByName.Find(name, [](PointerListItr<PPDXGroup>) { return true; });
        // A default-constructed iterator means the name was not found; the cursor then goes to the
        // end, so a following Next returns null, as after a failed walk.
        if (mCursor == PointerListItr<PPDXGroup>()) {
            mCursor = mGroups.End();
            return nullptr;
        }
        PPDXGroup* group = *mCursor;
        // Next goes on from the following group, applying the display options that this search
        // ignored.
        ++mCursor;
        return group;
    }
    for (mCursor = mGroups.Begin(); mCursor != mGroups.End();) {
        PPDXGroup* group = *mCursor;
        ++mCursor;
        if (KeywordMatches(group->Keyword(), name, exact))
            return group;
    }
    return nullptr;
}

ShownElements<PPDXGroup> PPDXGroups::Shown() const {
    return Shown(KZOPPD::Options());
}

ShownElements<PPDXGroup> PPDXGroups::Shown(_DISPLAY_OPTIONS_ options) const {
    return ShownElements<PPDXGroup>(mGroups, ShownUnder{options});
}

PPDXGroup* PPDXGroups::Lookup(const char* name, bool exact) const {
    if (name == nullptr)
        return nullptr;
    if (exact) {
        PointerListItr<PPDXGroup> at =
            mByName.Find(name, [](PointerListItr<PPDXGroup>) { return true; });
        return at == PointerListItr<PPDXGroup>() ? nullptr : *at;
    }
    for (PPDXGroup* group : mGroups)
        if (KeywordMatches(group->Keyword(), name, exact))
            return group;
    return nullptr;
}
