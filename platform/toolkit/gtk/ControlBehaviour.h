#pragma once

// What controls do by themselves: the default handling of clicks and draws, and
// the entry points GTK's signals use to reach the dispatcher (internal).

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Event.h"

namespace platform {

// Whether a user could work the control now: shown and enabled, in a window that
// takes input.
bool controlTakesInput(const Control& control);

// A user's click on control, with the part (and a radio button's number or a
// scroll thumb's value in choice), reaching the toolkit from a GTK signal or an
// input call. Sends the click; answers whether the default handling ran (false when
// a handler took it, or the control or its window does not take input).
bool deliverClick(Control& control, ControlPart part, std::int32_t choice);

// The default handling of a control event sent to control (after its own handlers).
int controlDefaultHandling(Control& control, Event& event);

// Sends the hit for part and, when everyone passed it on, the control's command to
// its window.
void sendHit(Control& control, ControlPart part);

// Sends (cntl, 151) to the control.
void sendValueChanged(Control& control);

} // namespace platform
