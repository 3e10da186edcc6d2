#pragma once

// The list of a model's property pages, in the order added. It never owns them.
// First/Next/Find share one cursor; All() and Lookup keep none.

#include "PPDX/PPDObjects/PPDXProperty.h"
#include "core/PointerList.h"

class KZOPPD;
class PPDXScrollPane;

class PPDXProperties {
public:
    PPDXProperties() = default;
    virtual ~PPDXProperties();

    PPDXProperties(const PPDXProperties&) = delete;
    PPDXProperties& operator=(const PPDXProperties&) = delete;

    // Lists page; null is ignored.
    void Add(PPDXProperty* page);
    bool Empty() const { return mPages.Empty(); }

    // Walk every page, whatever the display options; null at the end.
    PPDXProperty* First();
    PPDXProperty* Next();

    // The first page whose name equals (exact) or contains name.
    PPDXProperty* Find(const char* name, bool exact = true);

    // Every page, in order, without the cursor.
    const PointerList<PPDXProperty>& All() const { return mPages; }
    // Find's answer without Find's cursor.
    PPDXProperty* Lookup(const char* name, bool exact = true) const;

private:
    PointerList<PPDXProperty> mPages;
    PointerListItr<PPDXProperty> mCursor = mPages.End();
};

// The scroll pane of the model's page named exactly pageName. False, and pane
// null, when there is no such page or it shows no pane.
bool GetScrollPane(KZOPPD* model, const char* pageName, PPDXScrollPane** pane);
