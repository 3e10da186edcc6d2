// The panel's layout: the body of "PDEMain" embedded into the host's pane, the
// address strip's place, the texts of the buttons and the small screen.

#include "ui/UI_Panel.h"

#include "pde/PDEBundle.h"
#include "pde/PDEData.h"
#include "ui/ControlUtils.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/ToolkitSettings.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <cstdint>
#include <vector>

namespace {

// The property that marks a body whose layout the small screen has changed: the
// change belongs to that body, which a new panel does not share.
constexpr platform::FourCharCode kPanelCreator = platform::fourCharCode("KZO2");
constexpr platform::FourCharCode kSmallScreenMade = platform::fourCharCode("smal");

// The texts the panel's controls get from the default strings table, by key: the
// buttons' titles, and the names a screen reader reads for the rows' frame and
// scroll bar, which show no text of their own.
struct ControlText {
    platform::ControlId id;
    const char* key;
};
constexpr ControlText kButtonTexts[] = {
    {UI_Panel::kJobPropertiesButtonId, "PanelJobProperties"},
    {UI_Panel::kCustomizeButtonId, "PanelCustomize"},
    {UI_Panel::kDefaultsButtonId, "PanelDefaults"},
};
constexpr ControlText kAccessibleNames[] = {
    {UI_Panel::kRowsFrameId, "PanelRowsFrame"},
    {UI_Panel::kScrollBarId, "PanelScrollBar"},
};

bool isSmallScreen() {
    return platform::systemMinorVersion() > 4 &&
           platform::mainScreenBounds().height() <= UI_Panel::kSmallScreenHeight;
}

} // namespace

void UI_Panel::BuildUI(platform::InterfaceFile* nib) {
    platform::Rect paneRect = mParentPane->bounds();
    if (nib == nullptr) {
        mLastStatus = platform::kToolkitBadParameter;
        return;
    }
    platform::WindowRef window;
    mLastStatus = nib->makeWindow(kMainWindowName, window);
    if (!window || mLastStatus != platform::kToolkitOk)
        return;

    if (!MergeEmbedUI(*window, *mParentPane, paneRect, true)) {
        window->dispose();
        mNibBuilt = mLastStatus == platform::kToolkitOk;
        return;
    }

    if (const platform::ControlRef placeholder = window->findControl(kAddressPlaceholderId))
        mAddressPlaceholder = placeholder->bounds();

    mPageStep = kPageStep;
    mSmallScreen = isSmallScreen();
    if (mSmallScreen) {
        mPageStep = kSmallScreenPageStep;
        mAddressPlaceholder = platform::offsetRect(mAddressPlaceholder, 0, -kSmallScreenShift);
        if (const platform::ControlRef placeholder = window->findControl(kAddressPlaceholderId))
            placeholder->setBounds(mAddressPlaceholder);
    }

    BuildAddressStrip();

    window->dispose();
    mNibBuilt = mLastStatus == platform::kToolkitOk;

    mJobPropertiesButton = FindInBody(kJobPropertiesButtonId);
    mCustomizeButton = FindInBody(kCustomizeButtonId);
    mDefaultsButton = FindInBody(kDefaultsButtonId);
    mRowsFrame = FindInBody(kRowsFrameId);
    mScrollControl = FindInBody(kScrollBarId);
    for (const ControlText& text : kButtonTexts)
        if (const platform::ControlRef button = FindInBody(text.id))
            if (const platform::StringRef title = PDEBundle::CopyLocalizedCFString(text.key))
                SetControlTitle(button.get(), title.get());
    for (const ControlText& text : kAccessibleNames)
        if (const platform::ControlRef control = FindInBody(text.id))
            if (const platform::StringRef name = PDEBundle::CopyLocalizedCFString(text.key))
                platform::setAccessibleName(*control, name);
}

void UI_Panel::BuildAddressStrip() {
    if (mAddressPlaceholder.empty() || mJobData == nullptr)
        return;
    auto parentPane = std::static_pointer_cast<platform::Control>(mParentPane->shared_from_this());
    auto strip = std::make_unique<UI_IPAddressPanel>(mOwnerWindow, parentPane, mAddressPlaceholder,
                                                     mJobData->GetSession(), false, true, true);
    // A placeholder too small for the strip's controls gives no strip: the panel
    // then works with two-way off and no address.
    if (!strip->IsConstructed())
        return;
    mAddressPanel = std::move(strip);
    platform::Rect paneRect = platform::unionRect(mParentPane->bounds(), mAddressPlaceholder);
    if (mSmallScreen)
        paneRect.bottom -= kSmallScreenShift;
    mParentPane->setBounds(paneRect);
}

bool UI_Panel::MergeEmbedUI(platform::Window& window, platform::Control& parentPane,
                            platform::Rect& rect, bool embed) {
    const platform::Rect windowRect = window.contentBounds();
    const platform::Rect paneRect = parentPane.bounds();
    if (const platform::ControlRef placeholder = window.findControl(kAddressPlaceholderId)) {
        AdjustSubControl(windowRect, paneRect, *placeholder);
        rect = platform::unionRect(rect, placeholder->bounds());
    }
    if (const platform::ControlRef body = window.findControl(kBodyId)) {
        AdjustSubControl(windowRect, paneRect, *body);
        if (embed) {
            mLastStatus = body->embedInto(parentPane);
            if (mLastStatus == platform::kToolkitOk)
                mBody = body;
        }
        rect = platform::unionRect(rect, body->bounds());
    }
    return mLastStatus == platform::kToolkitOk;
}

void UI_Panel::AdjustSubControl(const platform::Rect& windowRect, const platform::Rect& paneRect,
                                platform::Control& control) {
    // Integer division cuts toward zero; a pane smaller than the window is not
    // centred but starts at its origin.
    int dx = (paneRect.width() - windowRect.width()) / 2;
    int dy = (paneRect.height() - windowRect.height()) / 2;
    if (dx < 0)
        dx = 0;
    if (dy < 0)
        dy = 0;
    control.setBounds(
        platform::offsetRect(control.bounds(), paneRect.left + dx, paneRect.top + dy));
}

void UI_Panel::ApplySmallScreenLayout() {
    if (!mSmallScreen || !mBody)
        return;
    std::vector<std::uint8_t> made;
    if (mBody->getProperty(kPanelCreator, kSmallScreenMade, made) == platform::kToolkitOk)
        return;
    const std::uint8_t mark = 1;
    mBody->setProperty(kPanelCreator, kSmallScreenMade, {&mark, 1});

    for (const platform::ControlRef& shrinking : {mScrollControl, mRowsFrame, mBody}) {
        if (!shrinking)
            continue;
        platform::Rect bounds = shrinking->bounds();
        bounds.bottom -= kSmallScreenShift;
        shrinking->setBounds(bounds);
    }
    for (const platform::ControlRef& moving : {mJobPropertiesButton, mDefaultsButton})
        if (moving)
            moving->setBounds(platform::offsetRect(moving->bounds(), 0, -kSmallScreenShift));
}
