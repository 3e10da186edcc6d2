/*
 * Keeps a check box, a boolean model control and an optional icon in step. The constructor finds
 * the box, fills it from the model and installs the handler; from then on events drive everything.
 * Clicks and hits go through ProcessBooleanCommand, which copies the box's value into the model
 * and checks the opposite value for conflicts, and the icon is then rebuilt from the model. The
 * handler receives this object as its user data, so it must be removed before the object goes.
 */
#include "ui/UI_CheckBoxControl.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "ui/ConflictTooltip.h"
#include "ui/ControlDisplayName.h"
#include "ui/ControlUtils.h"
#include "ui/UI_IconControl.h"

#include <string>

UI_CheckBoxControl::UI_CheckBoxControl(platform::WindowRef window, int32_t rowId,
                                       PPDXBooleanControl* modelControl, bool constraintMarking,
                                       KZOPPD* model, int32_t iconId)
    : mModelControl(modelControl), mWindow(std::move(window)),
      mConstraintMarking(constraintMarking), mModel(model), mIconId(iconId) {
    // The parameter window has been moved from by now, so the member is tested.
    if (mModelControl == nullptr || !mWindow)
        return;
    mCheckBox = mWindow->findControl(platform::makeControlId("Cntl", rowId));
    if (!mCheckBox)
        return;
    Initialize();
    if (mIconId != 0)
        mIcon =
            std::make_unique<UI_IconControl>(mWindow, mIconId, mModelControl->Keyword(), mModel);
    // The early returns above leave mReady false, so a ready widget has both its check box and its
    // handler.
    mReady = InstallEventHandler() == platform::kToolkitOk;
}

UI_CheckBoxControl::~UI_CheckBoxControl() {
    if (mCheckBox)
        mCheckBox->setVisible(false);
    mIcon.reset();
    RemoveEventHandler();
    // The reference is cleared only while it still names this widget; a newer widget bound to the
    // same box keeps its own.
    if (mCheckBox && mCheckBox->reference() == this)
        mCheckBox->setReference(nullptr);
}

void UI_CheckBoxControl::Initialize() {
    mCheckBox->setReference(this);
    SetControlTitle(mCheckBox.get(), CopyControlDisplayName(*mModelControl).get());
    mCheckBox->setValue(mModelControl->IsTrue() ? 1 : 0);
    // A conflict is marked here whenever there is a model; mConstraintMarking only governs the
    // marking after a change.
    if (mModel != nullptr)
        MarkConstraint();
    mCheckBox->redraw();
    mCheckBox->setVisible(true);
}

// Needs a model, which both callers check first. The tested value is the one the box would change
// to: a checked box asks about "False", and is disabled with a tooltip if that conflicts.
void UI_CheckBoxControl::MarkConstraint() {
    const std::string keyword = mModelControl->Keyword() ? mModelControl->Keyword() : "";
    const char* other = mModelControl->IsTrue() ? "False" : "True";
    const bool conflicts = mModel->IsKVConstrained(keyword.c_str(), other);
    mCheckBox->setEnabled(!conflicts);
    mCheckBox->setTooltip(conflicts ? CopyConflictTooltip(*mModel, keyword.c_str(), other)
                                    : nullptr);
}

bool UI_CheckBoxControl::ProcessBooleanCommand(platform::Control* control) {
    if (control == nullptr || control != mCheckBox.get())
        return false;
    // The model is set before the marking, because MarkConstraint reads the current value from it.
    mModelControl->SetValue(mCheckBox->value() == 1);
    if (mConstraintMarking && mModel != nullptr)
        MarkConstraint();
    mCheckBox->redraw();
    return true;
}

void UI_CheckBoxControl::RenewIcon() {
    if (!mIcon)
        return;
    // Deletes the old icon before the new one is built; the assignment alone would destroy it
    // afterwards, with both existing for a while on the same pane.
    mIcon.reset();
    if (mIconId != 0)
        mIcon =
            std::make_unique<UI_IconControl>(mWindow, mIconId, mModelControl->Keyword(), mModel);
}

int UI_CheckBoxControl::CheckBoxControlHandler(platform::EventHandlerCall&, platform::Event& event,
                                               void* userData) {
    auto* widget = static_cast<UI_CheckBoxControl*>(userData);
    if (widget == nullptr || !widget->mCheckBox || !widget->mCheckBox->isVisible())
        return platform::kEventHandled;
    int answer = platform::kEventHandled;
    switch (event.kind()) {
    case platform::kEventControlDraw:
        // A draw changes no value: the icon stays as it is.
        return platform::kEventNotHandled;
    case platform::kEventControlValueFieldChanged:
        answer = platform::kEventNotHandled;
        break;
    case platform::kEventControlClick:
        // On a click the box still has its old value, so this leaves that value in the model and
        // refreshes the conflict test. For a checked box "False" is tested: if it conflicts, the
        // box is disabled and the click stops here.
        widget->ProcessBooleanCommand(event.control().get());
        answer =
            widget->mCheckBox->isEnabled() ? platform::kEventNotHandled : platform::kEventHandled;
        break;
    case platform::kEventControlHit: // also kEventCommandProcess, which carries no control
        // By the hit the box has its new value, which goes into the model. Without a matching
        // control nothing is set and the event is answered as handled.
        answer = widget->ProcessBooleanCommand(event.control().get()) ? platform::kEventNotHandled
                                                                      : platform::kEventHandled;
        break;
    default:
        break;
    }
    // Comes after the switch so that the icon is built from the value just set.
    widget->RenewIcon();
    return answer;
}

int UI_CheckBoxControl::InstallEventHandler() {
    if (mHandler)
        return platform::kToolkitOk;
    if (!mCheckBox)
        return platform::kToolkitBadParameter;
    return mCheckBox->installEventHandler(
        &CheckBoxControlHandler,
        {{platform::kEventClassControl, platform::kEventControlClick},
         {platform::kEventClassControl, platform::kEventControlValueFieldChanged},
         {platform::kEventClassControl, platform::kEventControlDraw},
         {platform::kEventClassControl, platform::kEventControlHit},
         {platform::kEventClassCommand, platform::kEventCommandProcess}},
        this, &mHandler);
}

void UI_CheckBoxControl::RemoveEventHandler() {
    if (mHandler)
        platform::removeEventHandler(mHandler);
    mHandler.reset();
}
