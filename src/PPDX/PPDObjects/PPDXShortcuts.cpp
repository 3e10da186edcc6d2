/*
 * Walks and searches a list of controls, answering only those of the popup kind. First rewinds the
 * cursor, and Next advances it past nulls and other kinds.
 */
#include "PPDX/PPDObjects/PPDXShortcuts.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

#include <cstring>

PPDXShortcuts::PPDXShortcuts(const PointerList<PPDXControl>& controls) : mControls(controls) {}

PPDXShortcuts::~PPDXShortcuts() = default;

PPDXPopupControl* PPDXShortcuts::First() {
    mCursor = mControls.Begin();
    return Next();
}

PPDXPopupControl* PPDXShortcuts::Next() {
    while (mCursor != mControls.End()) {
        PPDXControl* control = *mCursor;
        ++mCursor;
        if (control != nullptr && control->Type() == kControlPopup)
            return static_cast<PPDXPopupControl*>(control);
    }
    return nullptr;
}

PPDXPopupControl* PPDXShortcuts::Lookup(const char* keyword) const {
    if (keyword == nullptr)
        return nullptr;
    // The comparison is case-sensitive and whole; a popup without a keyword is skipped because
    // strcmp needs non-null text.
    for (PPDXPopupControl* popup : Popups())
        if (popup->Keyword() != nullptr && std::strcmp(popup->Keyword(), keyword) == 0)
            return popup;
    return nullptr;
}
