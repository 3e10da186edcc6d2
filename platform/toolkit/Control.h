#pragma once

// Controls: the parts of a window the user sees and works. Each control has a kind,
// an id (SIGN:NUMBER, not unique), bounds in its window's content coordinates, a
// 32-bit value with a minimum and a maximum, visible / enabled / active flags, a
// hilite part, a title, a text, a font record, a command, a pointer-sized reference
// slot for its owner's use, properties by (creator, tag) holding bytes and a
// tooltip. It is an event target (EventTarget.h).
//
// Embedding: every control but a window's root is embedded in a user pane or group
// box. Moving an embedder's top-left corner moves what it embeds by the same offset;
// changing only its size moves nothing. Hiding an embedder hides what it embeds
// (isVisible() is the effective visibility: the control and every embedder shown;
// the window's own visibility is not counted). Embedding a control into a control
// of another window moves it, with everything it embeds, into that window; its
// bounds stay as they are (they are content coordinates of the new window then).
//
// Values: setValue() clamps to [minimum, maximum]; when the maximum is below the
// minimum the value is the minimum. Changing the minimum or maximum clamps the
// value again. Every change of the value, by code or by a click, sends
// (kEventClassControl, kEventControlValueFieldChanged) to the control. A check box
// holds 0 (off), 1 (on) or 2 (mixed); a pop-up button its chosen item number from 1
// (Menu.h); a radio group its chosen button's number from 1; a scroll bar the thumb's
// position.
//
// Text: a static text or edit text shows its text; a push button, check box,
// pop-up button, group box or radio group shows its title (a pop-up shows its
// chosen item's text). Both are Unicode strings; textBytes() and setTextBytes()
// give the text as bytes in the application encoding (TextEncoding.h).
//
// Lifetime: a control lives until it is disposed, itself or with its window; the
// handles (ControlRef) only keep the object. On a disposed control setters do
// nothing and getters answer defaults.

#include "platform/foundation/String.h"
#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/ControlKind.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DrawingPort;
class ListView;
class Menu;
class Window;
class Control;
using ControlRef = std::shared_ptr<Control>;
using WindowRef = std::shared_ptr<Window>;
struct ControlState;

class Control final : public EventTarget {
public:
    // Makes a control of the kind in window, embedded in its root control, visible
    // and enabled, with empty title and text, value and minimum 0 and maximum 0
    // (a check box: maximum 2; a scroll bar: maximum 100). Answers 0, or
    // kWindowDisposed, kToolkitNotStarted.
    static int create(Window& window, ControlKind kind, const Rect& bounds, ControlRef& out);

    // Shorthands for the kinds made in code.
    static ControlRef createUserPane(Window& window, const Rect& bounds);
    static ControlRef createPushButton(Window& window, const Rect& bounds, const String& title);
    static ControlRef createCheckBox(Window& window, const Rect& bounds, const String& title,
                                     std::int32_t value);
    static ControlRef createStaticText(Window& window, const Rect& bounds, const String& text,
                                       const FontRecord* font = nullptr);
    static ControlRef createSeparator(Window& window, const Rect& bounds);
    static ControlRef createEditText(Window& window, const Rect& bounds, const String& text);

    // Disposes the control and everything it embeds: they leave their embedder and
    // window and their registrations end. Disposing a window's root disposes nothing
    // (dispose the window). Safe from inside the control's own handlers.
    void dispose();
    bool isDisposed() const;

    ControlKind kind() const;
    FourCharCode kindCode() const { return controlKindCode(kind()); }

    ControlId id() const;
    void setId(ControlId id);

    // The window the control is in now; null once disposed.
    WindowRef owner() const;

    // --- Value -----------------------------------------------------------------
    std::int32_t value() const;
    std::int32_t minimum() const;
    std::int32_t maximum() const;
    void setValue(std::int32_t value);
    void setMinimum(std::int32_t minimum);
    void setMaximum(std::int32_t maximum);

    // --- State -----------------------------------------------------------------
    // Shows or hides the control itself.
    void setVisible(bool visible);
    // The control and all its embedders are shown (the window's visibility is not
    // counted).
    bool isVisible() const;
    // The control's own flag.
    bool isShown() const;

    // Enabled and active: a control takes clicks and keys only when it and its
    // embedders are enabled and active. Both are drawn the same (dimmed when off).
    void enable();
    void disable();
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void activate();
    void deactivate();
    bool isActive() const;
    // Enabled and active, and so are all its embedders.
    bool acceptsInput() const;

    // Shows part pressed (kControlPartNone for none).
    void hilite(ControlPart part);
    ControlPart hilitePart() const;

    // --- Text ------------------------------------------------------------------
    void setTitle(const String& title);
    StringRef title() const;
    void setText(const String& text);
    StringRef text() const;
    // The text as bytes in the application encoding: decoding or encoding fails with
    // kTextNotEncodable (the text is then left unchanged / out is left unchanged).
    int setTextBytes(std::string_view bytes);
    int textBytes(std::string& out) const;
    // The number of bytes textBytes() would give: 0, or kTextNotEncodable.
    int textByteSize(std::size_t& out) const;

    // The font record (FontRecord.h) and the font its text is drawn in.
    FontRecord fontRecord() const;
    void setFontRecord(const FontRecord& record);

    // Tooltip shown over the control; null or empty for none.
    void setTooltip(const StringRef& tooltip);
    StringRef tooltip() const;

    // --- Owner's data ------------------------------------------------------------
    // The command a hit sends to the window (0 for none).
    FourCharCode command() const;
    void setCommand(FourCharCode command);

    // A pointer-sized slot the toolkit never looks at.
    void* reference() const;
    void setReference(void* reference);

    // Bytes kept under (creator, tag). Getting or sizing one that was never set, or
    // was removed, answers kControlPropertyNotFound.
    void setProperty(FourCharCode creator, FourCharCode tag, std::span<const std::uint8_t> bytes);
    int getProperty(FourCharCode creator, FourCharCode tag, std::vector<std::uint8_t>& out) const;
    int propertySize(FourCharCode creator, FourCharCode tag, std::size_t& out) const;
    int removeProperty(FourCharCode creator, FourCharCode tag);

    // --- Bounds and embedding ----------------------------------------------------
    Rect bounds() const;
    // Sets the bounds; when the top-left corner moves, every embedded control moves
    // by the same offset.
    void setBounds(const Rect& bounds);

    // Embeds this control (with what it embeds) into `into`: 0, or
    // kControlCannotEmbed when `into` is not a user pane or group box, is this
    // control or embedded in it, or a root is to be embedded; kWindowDisposed when
    // either is disposed. The control goes last among `into`'s embedded controls.
    int embedInto(Control& into);
    // The embedder, or null for a root (or a disposed control).
    ControlRef embedder() const;
    // The controls this one embeds, in order.
    std::vector<ControlRef> embeddedControls() const;

    // --- Focus and drawing -------------------------------------------------------
    // Gives the control the keyboard focus in its window: 0, or kInputRefused for a
    // control that cannot take it (hidden, disabled, or a kind without keyboard
    // input).
    int setKeyboardFocus();
    bool hasKeyboardFocus() const;

    // Has the control drawn again: on the next frame the control is drawn and its
    // draw event sent (docs/toolkit.md, "Drawing").
    void redraw();

    // A user pane's drawing: called when the pane is drawn and its handlers passed
    // the draw event on, with the port of that draw. Replaces any earlier callback;
    // an empty function removes it.
    void setDrawCallback(std::function<void(Control& pane, DrawingPort& port)> callback);

    // A pop-up button's menu, a list view's list part; null for other kinds.
    Menu* menu() const;
    ListView* listView() const;

    EventTarget& eventTarget() { return *this; }

    // For the toolkit's own sources.
    ControlState& internals() const { return *mState; }

    explicit Control(ControlKind kind);
    ~Control() override;

private:
    std::unique_ptr<ControlState> mState;
};

} // namespace platform
