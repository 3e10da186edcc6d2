#pragma once

// A pop-up row of the basic panel: binds the pop-up {'Cntl', row id} and its title
// {'Ttle', row id} of the panel's window to a choice control of the model. The
// menu lists the control's items; choosing one selects it in the model. With
// constraint marking, every time the menu is about to open (and after a choice)
// the items that KZOPPD::IsKVConstrained says would conflict with the current
// settings are greyed, each with the sentence that explains the conflict as its
// tooltip; the items that are allowed have no tooltip. An icon id other than 0
// adds the picture of the current value in the pane {'Bitm', icon id}.
//
// Use (the panel, for each row it shows):
//   auto row = std::make_unique<UI_PopupControl>(window, 2000 + r, popup, true, model,
//                                                disabled, 2000 + r);
//   ... row.reset();   // before the rows are rebuilt, and before the model goes
// A row whose controls the window lacks, or one without a model control, is inert
// (IsReady() false, no handler). Deleting the widget hides the pop-up and the title,
// deletes the icon and removes the handler; the controls stay in the window. The
// widget must not outlive the model control or the model; it may outlive the
// window.

#include "platform/toolkit/Control.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <memory>

class KZOPPD;
class PPDXPopupControl;
class UI_IconControl;

class UI_PopupControl {
public:
    // modelControl and model are not owned; model may be null (no constraint
    // marking, no picture). disabled shows the pop-up and its title dimmed.
    UI_PopupControl(platform::WindowRef window, int32_t rowId, PPDXPopupControl* modelControl,
                    bool constraintMarking, KZOPPD* model, bool disabled, int32_t iconId);
    ~UI_PopupControl();

    UI_PopupControl(const UI_PopupControl&) = delete;
    UI_PopupControl& operator=(const UI_PopupControl&) = delete;

    // Points the pop-up's reference at this widget, titles the row with the
    // control's display name and ": ", drops the pop-up's font settings but the
    // natural justification, fills the menu from the control's items (maximum:
    // the item count; value: the control's current item), names the pop-up for
    // assistive technologies by the display name with the title as its label,
    // greys the conflicting items (ValidateMenuItems), enables or disables the
    // pop-up and its title and shows both. Answers true.
    bool Initialize();

    // With constraint marking and a model: menu item i is enabled exactly when
    // IsKVConstrained (the control's keyword, item i's keyword) is false; a
    // greyed item's tooltip explains why, an enabled one has none.
    void ValidateMenuItems();

    // Enables or disables menu item (from 1).
    void SetPopupItemEnabledAtIndex(bool enabled, int item);

    // When control is this row's pop-up: validates the menu, selects the pop-up's
    // value (an item number from 1) in the model control, redraws the pop-up and
    // answers true. Any other control: false.
    bool ProcessPopupCommand(platform::Control* control);

    // The handler on the pop-up for its clicks, draws and hits: a draw draws the
    // icon and passes on; a click validates the menu before it opens and passes
    // on; a hit after a choice sets the model and passes on so that the window's
    // handlers see it. Events of a hidden pop-up are answered as handled.
    static int PopupControlHandler(platform::EventHandlerCall& call, platform::Event& event,
                                   void* userData);

    // Installs the handler on the pop-up (once); answers the toolkit's status.
    int InstallEventHandler();
    void RemoveEventHandler();

    bool IsReady() const { return mReady; }
    const platform::ControlRef& Popup() const { return mPopup; }
    const platform::ControlRef& Title() const { return mTitle; }
    UI_IconControl* Icon() const { return mIcon.get(); }

private:
    PPDXPopupControl* mModelControl;
    platform::WindowRef mWindow;
    bool mReady = false;
    std::unique_ptr<UI_IconControl> mIcon;
    platform::ControlRef mPopup;
    platform::ControlRef mTitle;
    platform::EventHandlerRef mHandler;
    KZOPPD* mModel;
    bool mConstraintMarking;
    bool mDisabled;
};
