#pragma once

// The keyboard focus of a window as its id texts ("popb:1", see controlIdText):
// the controls Tab visits, in order, and the control that has the focus now.

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/Window.h"

#include <string>
#include <vector>

namespace kzotest {

// The controls Tab visits in window, first to last.
inline std::vector<std::string> FocusOrder(const platform::Window& window) {
    std::vector<std::string> ids;
    for (const platform::ControlRef& control : platform::keyboardFocusOrder(window))
        ids.push_back(platform::controlIdText(control->id()));
    return ids;
}

// The control that has the keyboard focus in window; "none" when none has.
inline std::string Focused(const platform::Window& window) {
    const platform::ControlRef focused = window.focusedControl();
    return focused ? platform::controlIdText(focused->id()) : "none";
}

} // namespace kzotest
