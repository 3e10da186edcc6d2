#include "PPDX/PPDObjects/PPDXGroups.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/KeywordMatch.h"

PPDXGroups::~PPDXGroups() = default;

void PPDXGroups::Add(PPDXGroup* group) {
    if (group == nullptr)
        return;
    mGroups.PushBack(group);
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
    for (mCursor = mGroups.Begin(); mCursor != mGroups.End();) {
        PPDXGroup* group = *mCursor;
        ++mCursor;
        if (KeywordMatches(group->Keyword(), name, exact))
            return group;
    }
    return nullptr;
}
