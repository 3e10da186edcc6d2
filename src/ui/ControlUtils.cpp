/*
 * Helpers for the panel's controls: they set titles and fonts, fit a control's bounds to its text,
 * follow a mouse click, and draw PNG files from the bundle's resources. SizeControl measures with
 * the title and font record the control holds at that moment, so both must be set before it is
 * called. DrawPNG joins GetResourceURL and IsResourceRelativePath: the first gives the folder, the
 * second decides whether the path may be appended to it.
 */
#include "ui/ControlUtils.h"

#include "pde/PDEBundle.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <algorithm>

using platform::ControlKind;

int SetControlTitle(platform::Control* control, const platform::String* title) {
    if (control == nullptr)
        return platform::kToolkitBadParameter;
    // No title is not an error: the control keeps what it shows.
    if (title == nullptr)
        return 0;
    const ControlKind kind = control->kind();
    // These two kinds carry their words as text, the others as a title; TitleWidth must read
    // static text from the same place.
    if (kind == ControlKind::StaticText || kind == ControlKind::RadioGroup)
        control->setText(*title);
    else
        control->setTitle(*title);
    return 0;
}

int SetControlTitle(platform::Control* control, const char* text) {
    if (control == nullptr)
        return platform::kToolkitBadParameter;
    if (text == nullptr)
        return 0;
    const platform::StringRef title =
        platform::String::fromBytes(text, platform::applicationEncoding());
    if (!title)
        return platform::kTextNotEncodable;
    return SetControlTitle(control, title.get());
}

// Follows the mouse from a click until release. Released inside, the event becomes a hit and
// result is left alone, so the caller can go on to handle it as one; released outside, the event
// is marked handled and kind stays a click. Other events, other control kinds and failed tracking
// change neither.
void TrackClickAsHit(platform::Window& window, platform::Control& control,
                     platform::EventKind& kind, int& result) {
    if (kind != platform::kEventControlClick)
        return;
    platform::ControlPart part = platform::kControlPartNone;
    if (control.kind() == platform::ControlKind::CheckBox)
        part = platform::kControlPartCheckBox;
    else if (control.kind() == platform::ControlKind::PushButton)
        part = platform::kControlPartButton;
    else
        return;

    control.hilite(part);
    bool released = false;
    bool inside = false;
    for (;;) {
        platform::Point where;
        int tracking = 0;
        if (window.trackMouse(where, tracking) != platform::kToolkitOk)
            break;
        inside = platform::pointInRect(where, control.bounds());
        // The highlight follows the pointer, so dragging out and back in before the release still
        // counts as a hit.
        control.hilite(inside ? part : platform::kControlPartNone);
        if (tracking == platform::kMouseTrackingReleased) {
            released = true;
            break;
        }
    }
    control.hilite(platform::kControlPartNone);
    if (!released)
        return;
    if (!inside) {
        result = platform::kEventHandled;
        return;
    }
    kind = platform::kEventControlHit;
    // The check box is toggled here, before the caller sees the hit: 0 becomes 1, and any other
    // value becomes 0.
    if (part == platform::kControlPartCheckBox)
        control.setValue(control.value() == 0 ? 1 : 0);
}

// A negative argument means "leave this field": neither the value nor its flag is touched. Flags
// are only added, so a caller wanting just these fields marked must clear them first.
void applyFontFields(platform::FontRecord& record, int font, int size, int style) {
    if (font >= 0) {
        record.font = static_cast<std::int16_t>(font);
        record.flags |= platform::kFontFlagFont;
    }
    if (size >= 0) {
        record.size = static_cast<std::uint16_t>(size);
        record.flags |= platform::kFontFlagSize;
    }
    if (style >= 0) {
        record.style = static_cast<std::uint16_t>(style);
        record.flags |= platform::kFontFlagStyle;
    }
}

int setControlFontInfo(platform::Control* control, int font, int size, int style,
                       int justification) {
    if (control == nullptr)
        return platform::kToolkitBadParameter;
    platform::FontRecord record = control->fontRecord();
    // The old field values stay in the record, but only the fields given in this call are flagged
    // when it is set again.
    record.flags = 0;
    applyFontFields(record, font, size, style);
    if (justification >= 0) {
        record.justification = static_cast<std::int16_t>(justification);
        record.flags |= platform::kFontFlagJustification;
    }
    control->setFontRecord(record);
    return 0;
}

namespace {

// The width of what the control shows, in the font its record chooses.
int TitleWidth(const platform::Control& control) {
    const platform::FontRecord record = control.fontRecord();
    // A size without its flag is not in force, so 0 is passed on instead.
    const int size = (record.flags & platform::kFontFlagSize) != 0 ? record.size : 0;
    const platform::StringRef text =
        control.kind() == ControlKind::StaticText ? control.text() : control.title();
    return text ? platform::textWidth(*text, platform::themeFontForSize(size)) : 0;
}

} // namespace

// Fits the width to the text; top and bottom never change. growRight matters only for check boxes
// and push buttons and tells which edge moves: true keeps the left edge, false the right. Static
// text and popup buttons always keep the left edge. Other kinds are left as they are, with status
// 0.
int SizeControl(platform::Control* control, [[maybe_unused]] platform::Window* window,
                bool growRight) {
    if (control == nullptr)
        return platform::kToolkitBadParameter;
    platform::Rect bounds = control->bounds();
    switch (control->kind()) {
    case ControlKind::CheckBox: {
        const int w = TitleWidth(*control);
        if (growRight)
            bounds.right = bounds.left + w + kCheckBoxTitleMargin;
        else
            bounds.left = bounds.right - w - kCheckBoxTitleMargin;
        break;
    }
    case ControlKind::PushButton: {
        const int w = TitleWidth(*control);
        // A button already wide enough is not shrunk.
        if (bounds.width() >= w + kPushButtonTitleMargin)
            return 0;
        if (growRight)
            bounds.right = bounds.left +
                           std::min(w + kPushButtonTitleMargin, kPushButtonMaxTitleWidth) +
                           kPushButtonTitleMargin;
        else
            bounds.left = bounds.right - w - kPushButtonLeftGrowth;
        break;
    }
    case ControlKind::StaticText:
        bounds.right = bounds.left + TitleWidth(*control) + kStaticTextMargin;
        break;
    case ControlKind::PopupButton: {
        const platform::Menu* menu = control->menu();
        const int m = menu != nullptr ? menu->width() : 0;
        // A popup exactly as wide as its menu is left alone. Otherwise a narrow menu gets a margin
        // and a wide one the fixed width; a missing menu counts as width 0.
        if (bounds.right == bounds.left + m)
            return 0;
        bounds.right =
            bounds.left + (m < kPopupNarrowMenuLimit ? m + kPopupMenuMargin : kPopupWideMenuWidth);
        break;
    }
    default:
        return 0;
    }
    control->setBounds(bounds);
    return 0;
}

// Answers the folder's path with a closing slash, ready for a relative path to be appended, or an
// empty string when there is no bundle or resources folder.
std::string GetResourceURL() {
    const platform::BundleRef& bundle = PDEBundle::GetBundle();
    if (!bundle)
        return {};
    const platform::UrlRef resources = bundle->resourcesUrl();
    return resources ? resources->path() + "/" : std::string();
}

// Refuses empty and absolute paths, an embedded NUL, which would cut the path short in a C call,
// and any component that is exactly "..". For "a/../b" the components are "a", then "..", which
// gives false; "a..b" is one component and passes.
bool IsResourceRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash find gives npos, which min turns into the path's end; start then
        // moves past the size and the loop stops.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int DrawPNG(platform::DrawingPort& port, platform::Control* control,
            std::string_view relativePath) {
    if (control == nullptr)
        return platform::kToolkitBadParameter;
    const std::string folder = GetResourceURL();
    if (folder.empty())
        return platform::kToolkitFileNotFound;
    // This status stands when the path is refused and no read takes place.
    int status = platform::kToolkitBadParameter;
    platform::ImageRef image;
    if (IsResourceRelativePath(relativePath))
        image = platform::Image::readPng(folder + std::string(relativePath), &status);
    const platform::Rect bounds = control->bounds();
    // Erased before the image is tested, so a refused path or failed read leaves the area blank,
    // not showing an older picture.
    port.eraseRect(bounds);
    if (!image)
        return status;
    port.drawImage(*image, bounds);
    return 0;
}
