#pragma once

// Helpers for the controls of the interface files: titles, fonts, sizing a
// control to its title, the plug-in's resource folder and PNG pictures drawn
// into a pane. Every function that takes a control answers -50
// (platform::kToolkitBadParameter) for a null one.

#include "platform/foundation/String.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/DrawingPort.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/Window.h"

#include <string>
#include <string_view>

// Sets the text a control shows: a static text or a radio group gets it as its
// text, every other kind as its title. A null title changes nothing. Answers 0.
int SetControlTitle(platform::Control* control, const platform::String* title);
// The same for 8-bit text in the application encoding; a null text changes
// nothing, a text that does not decode answers platform::kTextNotEncodable.
int SetControlTitle(platform::Control* control, const char* text);

// For hosts that deliver only the click: tracks a click on control, a check box or
// push button in window, hiliting it while the pointer is inside. Released inside,
// kind becomes a hit (a check box is toggled first); released outside, result
// becomes kEventHandled. Any other control or event kind is left alone.
void TrackClickAsHit(platform::Window& window, platform::Control& control,
                     platform::EventKind& kind, int& result);

// Applies to record each of font, size and style that is not negative, with its
// flag; the other fields and flags stay as they are.
void applyFontFields(platform::FontRecord& record, int font, int size, int style);

// Replaces the control's font settings: the record's flags start empty and each
// argument that is not negative is applied with its flag (font 0x1, size 0x4,
// style 0x2, justification 0x40); the settings without a flag no longer apply.
int setControlFontInfo(platform::Control* control, int font, int size, int style,
                       int justification);

// Widths that SizeControl adds to the measured text.
constexpr int kCheckBoxTitleMargin = 20;
constexpr int kPushButtonTitleMargin = 28;
constexpr int kPushButtonMaxTitleWidth = 200;
constexpr int kPushButtonLeftGrowth = 56;
constexpr int kStaticTextMargin = 28;
constexpr int kPopupMenuMargin = 24;
constexpr int kPopupNarrowMenuLimit = 167;
constexpr int kPopupWideMenuWidth = 190;

// Sizes the control to what it shows, growing to the right (growRight) or to
// the left; w is the width of its title (a static text's text) in the small
// system font when its font record sets size 11, else in the system font:
//   check box    right := left + w + 20, or left := right - w - 20
//   push button  only when narrower than w + 28: right := left + min(w + 28, 200)
//                + 28, or left := right - w - 56 (growing left has no cap)
//   static text  right := left + w + 28 (whatever growRight says)
//   pop-up       m the width of its open menu: unless right is left + m already,
//                right := left + m + 24 when m < 167, else left + 190
// Other kinds are left alone. The window is the control's; text is measured
// without it. Answers 0.
int SizeControl(platform::Control* control, platform::Window* window, bool growRight);

// The plug-in bundle's resources folder (PDEBundle) with a final "/", or an
// empty text without a bundle.
std::string GetResourceURL();

// Whether path names a file inside the resources folder: not empty, relative,
// with no ".." component and no NUL byte.
bool IsResourceRelativePath(std::string_view path);

// Draws the PNG picture at relativePath below the resources folder into the
// control's bounds on port, scaled to them. Without a resources folder nothing
// happens (platform::kToolkitFileNotFound). Otherwise the bounds are erased
// first, so an empty path or one outside the resources folder
// (platform::kToolkitBadParameter),
// a missing file (kToolkitFileNotFound) or one that is not a PNG picture
// (platform::kImageUnreadable) leaves them blank. Answers 0 when drawn.
int DrawPNG(platform::DrawingPort& port, platform::Control* control, std::string_view relativePath);
