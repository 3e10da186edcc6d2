// The panel's rows: built from the shortcut tree at the scroll bar's offset, the
// scroll bar's arithmetic, and the defaults button.

#include "ui/UI_Panel.h"

#include "PPDX/InstallableGroup.h"
#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "pde/PDEData.h"
#include "ui/PPDTree.h"
#include "ui/UI_CheckBoxControl.h"
#include "ui/UI_PopupControl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The rows a model without shortcuts shows, in this order, when it has them.
constexpr const char* kFixedRowKeywords[] = {"*KZDuplex", "*KZRIPBooklet", "*KZSort"};

} // namespace

bool IsControlDisabled(const char* keyword) {
    return keyword != nullptr && std::strcmp(keyword, "*PageSize") == 0;
}

int32_t ScrollMaximumFor(int32_t count, int32_t visible) {
    int32_t maximum = count - visible + 1;
    maximum -= maximum % 2; // toward zero
    return std::max(maximum, 0);
}

int32_t ScrollValueAfterHit(int32_t value, int32_t minimum, int32_t maximum,
                            platform::ControlPart part, int32_t pageStep) {
    int32_t step = 0;
    switch (part) {
    case platform::kControlPartUpArrow:
        step = value > minimum ? -1 : 0;
        break;
    case platform::kControlPartDownArrow:
        step = value < maximum ? 1 : 0;
        break;
    case platform::kControlPartPageUp:
        step = value > minimum ? -pageStep : 0;
        break;
    case platform::kControlPartPageDown:
        step = value < maximum ? pageStep : 0;
        break;
    default:
        break;
    }
    int32_t result = value;
    if (step != 0)
        result = maximum < minimum ? minimum : std::clamp(value + step, minimum, maximum);
    return std::max(result, 0);
}

int32_t LiveActionProc(platform::Control& scrollBar, platform::ControlPart part, int32_t pageStep) {
    const int32_t value = scrollBar.value();
    const int32_t stepped =
        ScrollValueAfterHit(value, scrollBar.minimum(), scrollBar.maximum(), part, pageStep);
    if (stepped != value)
        scrollBar.setValue(stepped);
    return std::max(scrollBar.value(), 0);
}

void UI_Panel::CreateBasicPanel() {
    DeleteRows();
    const PPDXControls* controls = mPPD != nullptr ? mPPD->GetControls() : nullptr;
    if (controls == nullptr) {
        if (mScrollControl)
            mScrollControl->setVisible(false);
        return;
    }

    const int32_t visible = mSmallScreen ? kSmallScreenVisibleRows : kVisibleRows;
    const int32_t count = Tree.ShortcutCount();
    const int32_t maximum = ScrollMaximumFor(count, visible);
    // The offset stays within what the scroll bar can show, and the scroll bar
    // shows it: a shorter list than the last one still starts with a row.
    mControlOffset = std::clamp(mControlOffset, 0, maximum);
    if (mScrollControl) {
        mScrollControl->setMinimum(0);
        mScrollControl->setMaximum(maximum);
        mScrollControl->setValue(mControlOffset);
        mScrollControl->setVisible(count > visible);
    }

    int32_t row = 0;
    const PPDXShortcuts* shortcuts = mPPD->GetShortcuts();
    // The fixed rows stand in for shortcuts only when there are none at all: a
    // saved list of the printer is shown alone.
    const bool modelHasShortcuts = shortcuts != nullptr && !shortcuts->Popups().empty();
    if (!modelHasShortcuts && count == 0) {
        for (const char* keyword : kFixedRowKeywords) {
            if (PPDXPopupControl* popup = controls->LookupPopup(keyword)) {
                mPopupControls[row] = std::make_unique<UI_PopupControl>(
                    mOwnerWindow, kPopupRowBase + row, popup, false, nullptr, false, 0);
                ++row;
            }
        }
    }

    const int32_t rows = std::min(count, visible);
    if (rows <= 0 || mControlOffset >= count)
        return;
    for (int32_t i = 0; i < rows && mControlOffset + i < count; ++i) {
        const std::string& keyword = Tree.Shortcuts()[mControlOffset + i].mKeyword;
        PPDXControl* control = controls->Lookup(keyword.c_str());
        if (control == nullptr)
            continue;
        if (static_cast<std::size_t>(row) >= kWidgetSlots)
            break;
        switch (control->Type()) {
        case kControlPopup:
            mPopupControls[row] = std::make_unique<UI_PopupControl>(
                mOwnerWindow, kPopupRowBase + row, static_cast<PPDXPopupControl*>(control), true,
                mPPD, IsControlDisabled(keyword.c_str()), kIconRowBase + row);
            break;
        case kControlBoolean:
            mCheckBoxControls[row] = std::make_unique<UI_CheckBoxControl>(
                mOwnerWindow, kCheckBoxRowBase + row, static_cast<PPDXBooleanControl*>(control),
                true, mPPD, kIconRowBase + row);
            break;
        default:
            break; // a range or a job note leaves its row empty
        }
        ++row;
    }
}

void UI_Panel::ResetControlsToDefault() {
    if (mPPD == nullptr || mPPD->GetControls() == nullptr)
        return;
    for (PPDXControl* control : mPPD->GetControls()->Shown()) {
        if (!control->IsOrphan() && !IsInInstallableGroup(*control))
            control->ResetToDefaultValue();
    }
    CreateBasicPanel();
}
