/*
 * Walks and searches property pages by name, and finds the scroll pane of a named page. Find is
 * built on First and Next, so it moves their cursor, while Lookup iterates over the list
 * separately.
 */
#include "PPDX/PPDObjects/PPDXProperties.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/KeywordMatch.h"

PPDXProperties::~PPDXProperties() = default;

void PPDXProperties::Add(PPDXProperty* page) {
    if (page != nullptr)
        mPages.PushBack(page);
}

PPDXProperty* PPDXProperties::First() {
    mCursor = mPages.Begin();
    return Next();
}

PPDXProperty* PPDXProperties::Next() {
    // At the end the cursor stays put, so further calls keep returning null.
    if (mCursor == mPages.End())
        return nullptr;
    PPDXProperty* page = *mCursor;
    ++mCursor;
    return page;
}

PPDXProperty* PPDXProperties::Find(const char* name, bool exact) {
    if (name == nullptr)
        return nullptr;
    for (PPDXProperty* page = First(); page != nullptr; page = Next())
        if (KeywordMatches(page->Keyword(), name, exact))
            return page;
    return nullptr;
}

PPDXProperty* PPDXProperties::Lookup(const char* name, bool exact) const {
    if (name == nullptr)
        return nullptr;
    for (PPDXProperty* page : mPages)
        if (KeywordMatches(page->Keyword(), name, exact))
            return page;
    return nullptr;
}

// Uses Find, so a call disturbs a First/Next walk of the model's pages. A null pane is accepted
// when only the answer matters, and a null pageName gives false.
bool GetScrollPane(KZOPPD* model, const char* pageName, PPDXScrollPane** pane) {
    if (pane != nullptr)
        *pane = nullptr;
    if (model == nullptr || model->GetProperties() == nullptr)
        return false;
    PPDXProperty* page = model->GetProperties()->Find(pageName, true);
    if (page == nullptr || page->GetScrollDown() == nullptr)
        return false;
    if (pane != nullptr)
        *pane = page->GetScrollDown();
    return true;
}
