/*
 * Binds one pane of a window to one control of the option model and paints the PNG that matches
 * the control's current value. The constructor hooks the pane's draw event, and each such event
 * comes back through IconControlHandler to DrawIcon, which reads the model afresh. No value is
 * cached here, so a changed option shows at the pane's next draw. The pane holds raw pointers to
 * the widget, which the destructor takes back.
 */
#include "ui/UI_IconControl.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/toolkit/DrawingPort.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "ui/ControlUtils.h"
#include "ui/IconTable.h"

UI_IconControl::UI_IconControl(platform::WindowRef window, int32_t iconId, const char* keyword,
                               KZOPPD* model)
    : mWindow(std::move(window)), mModel(model) {
    // A null or overlong keyword leaves mKeyword empty, which DrawIcon's length test then rejects.
    if (keyword != nullptr && std::char_traits<char>::length(keyword) <= kMaxKeywordLength)
        mKeyword = keyword;
    if (!mWindow)
        return;
    mPane = mWindow->findControl(platform::makeControlId("Bitm", iconId));
    if (mPane) {
        mPane->installEventHandler(&IconControlHandler,
                                   {{platform::kEventClassControl, platform::kEventControlDraw}},
                                   this, &mHandler);
        mPane->setReference(this);
    }
    ParseIconLookupFile();
    // Shown last, so that the first draw finds both the handler and the lookup entries in place.
    if (mPane)
        mPane->setVisible(true);
}

UI_IconControl::~UI_IconControl() {
    if (!mPane)
        return;
    if (mWindow)
        platform::DrawingPort::forWindow(*mWindow).eraseRect(mPane->bounds());
    mPane->setVisible(false);
    if (mHandler)
        platform::removeEventHandler(mHandler);
    // Cleared only while it still points here: a newer widget bound to the same pane keeps its own
    // reference.
    if (mPane->reference() == this)
        mPane->setReference(nullptr);
}

void UI_IconControl::DrawIcon() {
    if (!mPane || !mWindow || mModel == nullptr || mKeyword.size() < 2)
        return;
    const KZOPPD& model = *mModel;
    const PPDXControls* controls = model.GetControls();
    const PPDXControl* control = controls ? controls->Lookup(mKeyword.c_str()) : nullptr;
    if (control == nullptr)
        return;
    std::string option;
    switch (control->Type()) {
    case kControlPopup: {
        const auto* popup = static_cast<const PPDXPopupControl*>(control);
        const int32_t value = popup->GetValue();
        // Popup values count from 1: with 3 items, 1 to 3 pass and value 3 reads Items()[2].
        if (value < 1 || value > popup->ItemCount())
            return;
        const char* keyword = popup->Items()[value - 1].mKeyword;
        option = keyword != nullptr ? keyword : "";
        break;
    }
    case kControlBoolean:
        option = static_cast<const PPDXBooleanControl*>(control)->IsTrue() ? "True" : "False";
        break;
    default:
        return;
    }
    // Skips the leading '*', so "*KZDuplex" is looked up as "KZDuplex".
    const std::string path = GetIconPath(mKeyword.c_str() + 1, option.c_str());
    if (platform::DrawingPort* current = platform::DrawingPort::current()) {
        DrawPNG(*current, mPane.get(), path);
    } else {
        platform::DrawingPort port = platform::DrawingPort::forWindow(*mWindow);
        DrawPNG(port, mPane.get(), path);
    }
}

int UI_IconControl::IconControlHandler(platform::EventHandlerCall&, platform::Event& event,
                                       void* userData) {
    auto* widget = static_cast<UI_IconControl*>(userData);
    if (widget != nullptr && event.eventClass() == platform::kEventClassControl &&
        event.kind() == platform::kEventControlDraw && widget->mPane && widget->mPane->isVisible())
        widget->DrawIcon();
    return platform::kEventHandled;
}
