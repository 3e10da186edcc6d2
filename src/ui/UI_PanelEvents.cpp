// The panel's events: commands from the host, the customize dialog and the
// address strip, and the clicks and hits of the panel's own controls.

#include "ui/UI_Panel.h"

#include "pde/PDEData.h"
#include "ui/ControlUtils.h"

#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/ToolkitStatus.h"

int UI_Panel::EventHandler(platform::EventHandlerCall& call, platform::Event& event,
                           void* userData) {
    auto* panel = static_cast<UI_Panel*>(userData);
    // A stale registration, or a panel that lost its model, does nothing.
    if (panel == nullptr || panel != sEventPanel || panel->mPPD == nullptr)
        return platform::kEventNotHandled;

    if (const int answer = panel->ProcessIPAddressEvent(call, event);
        answer != platform::kEventNotHandled)
        return answer;

    int result = platform::kEventNotHandled;
    if (event.eventClass() == platform::kEventClassCommand &&
        event.kind() == platform::kEventCommandProcess) {
        if (const auto command = event.commandRecord())
            result = panel->ProcessCommandEvent(command->commandId);
    } else if (event.eventClass() == platform::kEventClassControl &&
               (event.kind() == platform::kEventControlHit ||
                event.kind() == platform::kEventControlClick)) {
        const platform::ControlRef control = event.control();
        if (!control)
            return platform::kEventNotHandled;
        if (control == panel->mJobPropertiesButton && gIgnoreButtonEvents)
            return platform::kEventHandled;
        platform::EventKind kind = event.kind();
        if (kind == platform::kEventControlClick) {
            panel->MSWordWorkaround(*control, kind, result);
            if (kind != platform::kEventControlHit) {
                panel->mLastStatus = result;
                return result;
            }
            // The workaround tracked the click: the hit goes to the control as the
            // toolkit's own tracking sends it, so that a row's widget sees it too
            // and the panel handles it once, as a hit.
            platform::Event hit(platform::kEventClassControl, platform::kEventControlHit);
            hit.setParameter(platform::kEventParamDirectObject,
                             std::weak_ptr<platform::Control>(control));
            hit.setParameter(
                platform::kEventParamControlPart,
                static_cast<std::int32_t>(control->kind() == platform::ControlKind::CheckBox
                                              ? platform::kControlPartCheckBox
                                              : platform::kControlPartButton));
            platform::sendEvent(*control, hit);
            panel->mLastStatus = platform::kEventHandled;
            return platform::kEventHandled;
        }
        result = panel->ProcessControlHit(event, *control);
    }
    panel->mLastStatus = result;
    return result;
}

int UI_Panel::ProcessIPAddressEvent(platform::EventHandlerCall& call, platform::Event& event) {
    if (!mAddressPanel)
        return platform::kEventNotHandled;
    return mAddressPanel->HandleIPAddressPanelEvent(call, event);
}

int UI_Panel::ProcessCommandEvent(platform::FourCharCode command) {
    switch (command) {
    case kCommandJobProperties:
        // A menu item's command, ignored while the application is open as the
        // button is: a second launch would start a second poll of the same segment.
        if (!gIgnoreButtonEvents)
            OpenJobProperties(kJPMainUI);
        break;
    case kCommandTwoWayChanged:
        // The strip's two-way switch. The application hears of it only when it
        // differs from what the printer's entry holds: Show's own setting of the
        // check box to the stored switch is no change.
        if (mAddressPanel && mJobData != nullptr) {
            const bool twoWay = mAddressPanel->GetBidiMode();
            const bool changed = mJobData->GetIPAddressEnabled() != twoWay;
            mJobData->SetIPAddressEnabled(twoWay);
            if (changed && mHandOff)
                mHandOff->MarkAddressChanged();
        }
        break;
    case kCommandAddressChanged:
        // An address accepted in the strip's address dialog.
        if (mAddressPanel && mJobData != nullptr) {
            std::string address;
            if (mAddressPanel->IPAddressHasChanged(&address)) {
                mJobData->SetCalvexPrinterAddress(nullptr, CString(address.c_str()),
                                                  mAddressPanel->GetBidiMode());
                if (mHandOff)
                    mHandOff->MarkAddressChanged();
            }
        }
        break;
    case kCommandAddShortcut:
        AddShortCut();
        break;
    case kCommandRemoveShortcut:
        RemoveShortCut();
        break;
    case kCommandMoveUp:
        MoveShortcutUp();
        break;
    case kCommandMoveDown:
        MoveShortcutDown();
        break;
    case kDialogOK:
        if (mCustomizeWindow) {
            CustomizeDialogOnOK();
            ReleaseCustomizeWindow();
        }
        CreateBasicPanel();
        break;
    case kDialogCancel:
        ReleaseCustomizeWindow();
        break;
    default:
        break;
    }
    return platform::kEventNotHandled;
}

int UI_Panel::ProcessControlHit(platform::Event& event, platform::Control& control) {
    if (&control == mJobPropertiesButton.get()) {
        OpenJobProperties(kJPMainUI);
        return platform::kEventHandled;
    }
    if (&control == mCustomizeButton.get()) {
        OpenCustomizeDialog();
    } else if (&control == mDefaultsButton.get()) {
        ResetControlsToDefault();
    } else if (&control == mScrollControl.get()) {
        mControlOffset = LiveActionProc(control, event.controlPart(), mPageStep);
        CreateBasicPanel();
    }
    return platform::kEventNotHandled;
}

void UI_Panel::MSWordWorkaround(platform::Control& control, platform::EventKind& kind,
                                int& result) {
    if (kind != platform::kEventControlClick || !IsInBody(control))
        return;
    if (const platform::WindowRef window = control.owner())
        TrackClickAsHit(*window, control, kind, result);
}
