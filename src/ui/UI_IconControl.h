#pragma once

// The picture beside a row of the basic panel: the pane {'Bitm', icon id} of the
// panel's window shows the PNG that the icon lookup file (IconTable.h) names for
// the current value of one control of the model. The widget draws the pane alone
// (the pane's draw events are answered as handled), so a value without a picture,
// or a picture that cannot be read, leaves it blank.
//
// Use: the row widgets make one for their row and delete it with the row;
//   auto icon = std::make_unique<UI_IconControl>(window, 2000 + row, "*KZDuplex", model);
// Deleting it erases and hides the pane; the pane itself stays in the window.

#include "platform/toolkit/Control.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <string>

class KZOPPD;

class UI_IconControl {
public:
    // The longest keyword (with its '*') the widget keeps; a longer one draws
    // nothing.
    static constexpr std::size_t kMaxKeywordLength = 63;

    // Binds the pane {'Bitm', iconId} of window, when there is one, to the control
    // keyword (with its '*') of model: installs the draw handler, points the
    // pane's reference at this widget, reads the lookup file if no entry is read
    // yet and shows the pane. model is not owned and may be null (nothing drawn).
    UI_IconControl(platform::WindowRef window, int32_t iconId, const char* keyword, KZOPPD* model);
    // Erases the pane's area, hides the pane and removes the handler.
    ~UI_IconControl();

    UI_IconControl(const UI_IconControl&) = delete;
    UI_IconControl& operator=(const UI_IconControl&) = delete;

    // Draws the picture of the control's current value into the pane, on the
    // port of the draw in progress (or the window's outside a draw): for a choice
    // its current item's keyword, for a boolean "True" or "False". Nothing for
    // other kinds, no current item, no pane or no model.
    void DrawIcon();

    // The handler on the pane: a draw of the visible pane draws the icon; every
    // event is answered as handled.
    static int IconControlHandler(platform::EventHandlerCall& call, platform::Event& event,
                                  void* userData);

    // The pane, or null when the window has none with the id.
    const platform::ControlRef& Pane() const { return mPane; }

private:
    platform::WindowRef mWindow;
    platform::ControlRef mPane;
    platform::EventHandlerRef mHandler;
    std::string mKeyword;
    KZOPPD* mModel;
};
