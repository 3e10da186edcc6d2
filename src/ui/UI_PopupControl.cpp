/*
 * Ties one row's pop-up and title controls to a choice control of the model. The constructor finds
 * both controls, fills and shows them, then installs a handler that passes the widget itself along
 * as its user data. Clicks and hits arrive there and go through ProcessPopupCommand, which
 * refreshes the greying and writes the pop-up's value to the model; draws go to the icon. The
 * found pop-up is the shared sign of a live row: while it is null, most methods do nothing.
 */
#include "ui/UI_PopupControl.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "ui/ConflictTooltip.h"
#include "ui/ControlDisplayName.h"
#include "ui/ControlUtils.h"
#include "ui/MenuFunctions.h"
#include "ui/UI_IconControl.h"

#include <string>

namespace {

// The row's title: the control's name and ": ".
platform::StringRef RowTitle(const PPDXControl& control) {
    return CopyControlDisplayName(control)->appending(*platform::String::fromUtf8(": "));
}

} // namespace

UI_PopupControl::UI_PopupControl(platform::WindowRef window, int32_t rowId,
                                 PPDXPopupControl* modelControl, bool constraintMarking,
                                 KZOPPD* model, bool disabled, int32_t iconId)
    : mModelControl(modelControl), mWindow(std::move(window)), mModel(model),
      mConstraintMarking(constraintMarking), mDisabled(disabled) {
    // Leaving here keeps mPopup null, so a non-null mPopup implies a non-null mModelControl; the
    // other methods rely on that and do not check the model control again.
    if (mModelControl == nullptr || !mWindow)
        return;
    mPopup = mWindow->findControl(platform::makeControlId("Cntl", rowId));
    mTitle = mWindow->findControl(platform::makeControlId("Ttle", rowId));
    // Both controls or neither: with only one found, both references are dropped, so the
    // destructor leaves the found one untouched.
    if (!mPopup || !mTitle) {
        mPopup.reset();
        mTitle.reset();
        return;
    }
    // Initialize dereferences both controls unchecked, so it may run only after the test above.
    // The handler follows it, once the menu and value are set.
    mReady = Initialize();
    InstallEventHandler();
    if (iconId != 0)
        mIcon = std::make_unique<UI_IconControl>(mWindow, iconId, mModelControl->Keyword(), mModel);
}

UI_PopupControl::~UI_PopupControl() {
    // Hiding comes first because the handler answers events of a hidden pop-up before it reaches
    // mIcon, which is deleted next.
    if (mPopup)
        mPopup->setVisible(false);
    if (mTitle)
        mTitle->setVisible(false);
    mIcon.reset();
    RemoveEventHandler();
    // The reference and the accessible name are cleared only while the pop-up still points here;
    // if another widget has claimed the control since, its settings stay.
    if (mPopup && mPopup->reference() == this) {
        mPopup->setReference(nullptr);
        platform::setAccessibleName(*mPopup, nullptr);
    }
}

bool UI_PopupControl::Initialize() {
    mPopup->setReference(this);
    SetControlTitle(mTitle.get(), RowTitle(*mModelControl).get());
    setControlFontInfo(mPopup.get(), -1, -1, -1, platform::kJustifyNatural);
    platform::Menu* menu = mPopup->menu();
    resetMenu(menu);
    // The range is emptied, then raised to the item count before the value is set. With three
    // items and the second one current, the maximum becomes 3 and the value 2; with no items the
    // maximum stays 0 and no value is set.
    mPopup->setMaximum(0);
    if (const int count = SetupMenuFromPPDControl(mModelControl, menu); count != 0) {
        mPopup->setMaximum(count);
        mPopup->setValue(mModelControl->GetValue());
    }
    // A screen reader names the pop-up by the option, without the title's ": ",
    // and relates the title to it; the greyed items say why from the start, so
    // they read right before the menu first opens.
    platform::setAccessibleLabel(*mPopup, *mTitle);
    platform::setAccessibleName(*mPopup, CopyControlDisplayName(*mModelControl));
    // Needs the filled menu, since items are enabled and given tooltips by their number.
    ValidateMenuItems();
    mPopup->setEnabled(!mDisabled);
    mTitle->setEnabled(!mDisabled);
    mPopup->setVisible(true);
    mTitle->setVisible(true);
    mPopup->redraw();
    return true;
}

void UI_PopupControl::ValidateMenuItems() {
    if (!mConstraintMarking || mModel == nullptr || !mPopup)
        return;
    platform::Menu* menu = mPopup->menu();
    // A null keyword becomes an empty string, as std::string must not be built from a null
    // pointer.
    const std::string keyword = mModelControl->Keyword() ? mModelControl->Keyword() : "";
    // By index, with each item's keyword copied: the constraint question may
    // select items of this control for a while.
    for (int32_t number = 1; number <= mModelControl->ItemCount(); ++number) {
        // Menu items count from 1 and the model's array from 0, so menu item 3 reads Items()[2].
        const char* itemKeyword = mModelControl->Items()[number - 1].mKeyword;
        const std::string option = itemKeyword != nullptr ? itemKeyword : "";
        const bool conflicts = mModel->IsKVConstrained(keyword.c_str(), option.c_str());
        SetPopupItemEnabledAtIndex(!conflicts, number);
        if (menu != nullptr)
            menu->setItemTooltip(
                number, conflicts ? CopyConflictTooltip(*mModel, keyword.c_str(), option.c_str())
                                  : nullptr);
    }
}

void UI_PopupControl::SetPopupItemEnabledAtIndex(bool enabled, int item) {
    if (platform::Menu* menu = mPopup ? mPopup->menu() : nullptr)
        menu->setItemEnabled(item, enabled);
}

bool UI_PopupControl::ProcessPopupCommand(platform::Control* control) {
    // The null test matters for an inert row: its mPopup is null too, and a null control would
    // otherwise match it.
    if (control == nullptr || control != mPopup.get())
        return false;
    ValidateMenuItems();
    mModelControl->SetValue(mPopup->value());
    mPopup->redraw();
    return true;
}

int UI_PopupControl::PopupControlHandler(platform::EventHandlerCall&, platform::Event& event,
                                         void* userData) {
    auto* widget = static_cast<UI_PopupControl*>(userData);
    // Guards the code below, which uses mPopup and mIcon without further checks on the pop-up.
    if (widget == nullptr || !widget->mPopup || !widget->mPopup->isVisible())
        return platform::kEventHandled;
    if (event.eventClass() != platform::kEventClassControl)
        return platform::kEventNotHandled;
    switch (event.kind()) {
    case platform::kEventControlDraw:
        if (widget->mIcon)
            widget->mIcon->DrawIcon();
        return platform::kEventNotHandled;
    case platform::kEventControlClick:
        // The result is ignored and the click passed on, so the toolkit can still open the menu.
        // The value written to the model here is the one the pop-up already shows.
        widget->ProcessPopupCommand(event.control().get());
        return platform::kEventNotHandled;
    case platform::kEventControlHit:
        return widget->ProcessPopupCommand(event.control().get()) ? platform::kEventNotHandled
                                                                  : platform::kEventHandled;
    default:
        return platform::kEventNotHandled;
    }
}

int UI_PopupControl::InstallEventHandler() {
    // A second call keeps the first registration and reports success.
    if (mHandler)
        return platform::kToolkitOk;
    if (!mPopup)
        return platform::kToolkitBadParameter;
    // The toolkit keeps a raw pointer to this widget, so the handler must be removed before the
    // widget is gone; the destructor does so.
    return mPopup->installEventHandler(
        &PopupControlHandler,
        {{platform::kEventClassControl, platform::kEventControlClick},
         {platform::kEventClassControl, platform::kEventControlDraw},
         {platform::kEventClassControl, platform::kEventControlHit}},
        this, &mHandler);
}

void UI_PopupControl::RemoveEventHandler() {
    if (mHandler)
        platform::removeEventHandler(mHandler);
    // An empty reference makes a repeated removal harmless and lets InstallEventHandler register
    // again.
    mHandler.reset();
}
