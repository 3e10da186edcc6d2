#pragma once

// A check-box row of the basic panel: binds the check box {'Cntl', row id} of the
// panel's window to a boolean control of the model. The box shows the control's
// state and sets it when clicked. It is disabled exactly when the other value
// would conflict with the current settings (KZOPPD::IsKVConstrained), with the
// sentence that explains the conflict as its tooltip; an enabled box has none.
// An icon id other than 0 adds the picture of the current value in the pane
// {'Bitm', icon id}, which follows every change of the box.
//
// Use (the panel, for each row it shows):
//   auto row = std::make_unique<UI_CheckBoxControl>(window, 3000 + r, boolean, true, model,
//                                                   2000 + r);
//   ... row.reset();   // before the rows are rebuilt, and before the model goes
// A row whose check box the window lacks, or one without a model control, is inert
// (IsReady() false, no handler). Deleting the widget hides the check box, deletes
// the icon and removes the handler; the check box stays in the window. The widget
// must not outlive the model control or the model; it may outlive the window.

#include "platform/toolkit/Control.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <memory>

class KZOPPD;
class PPDXBooleanControl;
class UI_IconControl;

class UI_CheckBoxControl {
public:
    // modelControl and model are not owned; model may be null (the box is never
    // disabled, no picture).
    UI_CheckBoxControl(platform::WindowRef window, int32_t rowId, PPDXBooleanControl* modelControl,
                       bool constraintMarking, KZOPPD* model, int32_t iconId);
    ~UI_CheckBoxControl();

    UI_CheckBoxControl(const UI_CheckBoxControl&) = delete;
    UI_CheckBoxControl& operator=(const UI_CheckBoxControl&) = delete;

    // Points the check box's reference at this widget, titles it with the
    // control's display name, sets it to the control's state, disables it when
    // the other value conflicts (with a model), redraws and shows it.
    void Initialize();

    // When control is this row's check box: sets the model control to the box's
    // state, then, with constraint marking and a model, disables the box exactly
    // when the opposite value conflicts; redraws it and answers true. Any other
    // control: false.
    bool ProcessBooleanCommand(platform::Control* control);

    // The handler on the check box. A click passes on, so the box toggles, unless
    // the click finds the other value in conflict now (another row changed since):
    // the box is then disabled and the click is answered as handled, so no
    // conflicting value is set. A hit sets the model and passes on so that the
    // window's handlers see it. Draws and value changes pass on; a command event
    // is answered as handled. Every event but a draw renews the icon, so that it
    // follows the value. Events of a hidden check box are answered as handled.
    static int CheckBoxControlHandler(platform::EventHandlerCall& call, platform::Event& event,
                                      void* userData);

    // Installs the handler on the check box (once); answers the toolkit's status.
    int InstallEventHandler();
    void RemoveEventHandler();

    bool IsReady() const { return mReady; }
    const platform::ControlRef& CheckBox() const { return mCheckBox; }
    UI_IconControl* Icon() const { return mIcon.get(); }

private:
    // Enables the box, or disables it with its tooltip when the value opposite to
    // the model control's conflicts.
    void MarkConstraint();
    void RenewIcon();

    PPDXBooleanControl* mModelControl;
    std::unique_ptr<UI_IconControl> mIcon;
    platform::WindowRef mWindow;
    bool mReady = false;
    platform::ControlRef mCheckBox;
    platform::EventHandlerRef mHandler;
    bool mConstraintMarking;
    KZOPPD* mModel;
    int32_t mIconId;
};
