/*
 * Keeps each control's state in a ControlState record and mirrors it to GTK widgets. Setters
 * change the record first and then call a sync function that carries the change to the widget;
 * getters mostly answer from the record. Controls form a tree: an embedder holds strong references
 * to what it embeds, and the way back up, like the link to the window, is weak. A new control
 * starts under its window's root, embedInto moves it with its subtree, and dispose detaches it and
 * takes its subtree down. After disposal, setters that would touch the widget do nothing.
 */
#include "platform/toolkit/Control.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlBehaviour.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/FocusOrder.h"
#include "platform/toolkit/gtk/ListViewState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/ToolkitWidgets.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <algorithm>

namespace platform {

namespace {

StringRef copyOf(const String& text) {
    return String::create(text.utf16());
}

// Bounds are not relative to the embedder, so moving a pane means shifting every descendant. If a
// pane goes from left 10 to left 30, dx is 20 and a child at left 15 ends at 35. The control
// passed in is not shifted itself; its caller has already stored the new bounds.
void moveSubtree(Control& control, int dx, int dy) {
    for (const auto& child : control.internals().embedded) {
        auto& state = child->internals();
        state.bounds = offsetRect(state.bounds, dx, dy);
        moveSubtree(*child, dx, dy);
    }
}

// Each descendant records its window itself, so all of them must be updated when a subtree moves
// to another window.
void setWindowOfSubtree(Control& control, const WindowRef& window) {
    control.internals().window = window;
    for (const auto& child : control.internals().embedded) {
        setWindowOfSubtree(*child, window);
    }
}

// Builds the GTK widget for a kind. The returned widget is the outer one; inner is set only for a
// list view, where the tree view sits inside a scrolled window, and is null otherwise.
GtkWidget* makeWidget(ControlKind kind, const Rect& bounds, GtkWidget** inner) {
    *inner = nullptr;
    switch (kind) {
    case ControlKind::PushButton:
        return GTK_WIDGET(g_object_new(pushButtonWidgetType(), "label", "", nullptr));
    case ControlKind::CheckBox:
        return GTK_WIDGET(g_object_new(checkBoxWidgetType(), "label", "", nullptr));
    case ControlKind::PopupButton:
        return GTK_WIDGET(g_object_new(popupButtonWidgetType(), nullptr));
    case ControlKind::StaticText: {
        GtkWidget* label = gtk_label_new("");
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_label_set_yalign(GTK_LABEL(label), 0);
        return label;
    }
    case ControlKind::EditText:
        return gtk_entry_new();
    case ControlKind::RadioGroup:
        return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    case ControlKind::ScrollBar:
        // The longer side decides the direction: 16 wide by 200 high is vertical. A square is
        // horizontal, here and for separators below.
        return gtk_scrollbar_new(bounds.height() > bounds.width() ? GTK_ORIENTATION_VERTICAL
                                                                  : GTK_ORIENTATION_HORIZONTAL,
                                 nullptr);
    case ControlKind::Separator:
        return gtk_separator_new(bounds.width() >= bounds.height() ? GTK_ORIENTATION_HORIZONTAL
                                                                   : GTK_ORIENTATION_VERTICAL);
    case ControlKind::GroupBox:
        return GTK_WIDGET(g_object_new(groupBoxWidgetType(), nullptr));
    case ControlKind::UserPane:
        return GTK_WIDGET(g_object_new(paneWidgetType(), nullptr));
    case ControlKind::ListView: {
        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
        *inner = gtk_tree_view_new();
        gtk_container_add(GTK_CONTAINER(scrolled), *inner);
        return scrolled;
    }
    }
    return GTK_WIDGET(g_object_new(paneWidgetType(), nullptr));
}

} // namespace

Control::Control(ControlKind kind)
    : EventTarget(TargetKind::Control), mState(std::make_unique<ControlState>()) {
    mState->self = this;
    mState->kind = kind;
}

// Releases the widgets of a control that still has them, for instance one dropped without a call
// to dispose().
Control::~Control() {
    if (mState->widget != nullptr) {
        releaseWidgets(*mState);
    }
}

// Checks the toolkit and the window before building anything, and writes out only on success, so a
// failure leaves the caller's reference as it was.
int Control::create(Window& window, ControlKind kind, const Rect& bounds, ControlRef& out) {
    if (!toolkitStarted()) {
        return kToolkitNotStarted;
    }
    if (window.isDisposed()) {
        return kWindowDisposed;
    }
    GtkWidget* inner = nullptr;
    GtkWidget* widget = makeWidget(kind, bounds, &inner);
    ControlRef control = adoptWidget(kind, widget, inner);
    auto& state = control->internals();
    if (kind == ControlKind::CheckBox) {
        // A check box has three states, so its values run from 0 to 2.
        state.maximum = 2;
    } else if (kind == ControlKind::ScrollBar) {
        state.maximum = 100;
    }
    state.bounds = bounds;
    ControlRef root = window.rootControl();
    // The links to window and embedder and the embedder's link down are all in place before the
    // control is placed and announced, since both steps work on a control that is part of the
    // tree.
    state.window = std::static_pointer_cast<Window>(window.shared_from_this());
    state.embedder = root;
    root->internals().embedded.push_back(control);
    placeSubtree(*control);
    announceChildAdded(*control);
    out = std::move(control);
    return kToolkitOk;
}

// The status is dropped: a failure shows only as a null reference, as in the other create
// functions below that return a ControlRef.
ControlRef Control::createUserPane(Window& window, const Rect& bounds) {
    ControlRef control;
    create(window, ControlKind::UserPane, bounds, control);
    return control;
}

ControlRef Control::createPushButton(Window& window, const Rect& bounds, const String& title) {
    ControlRef control;
    if (create(window, ControlKind::PushButton, bounds, control) == kToolkitOk) {
        control->setTitle(title);
    }
    return control;
}

ControlRef Control::createCheckBox(Window& window, const Rect& bounds, const String& title,
                                   std::int32_t value) {
    ControlRef control;
    if (create(window, ControlKind::CheckBox, bounds, control) == kToolkitOk) {
        control->setTitle(title);
        // Written straight to the record and not through setValue, so the initial value sends no
        // value-changed event. Out-of-range input is clamped: 5 becomes 2 and -1 becomes 0.
        control->internals().value = std::clamp(value, 0, 2);
        syncValue(*control);
    }
    return control;
}

ControlRef Control::createStaticText(Window& window, const Rect& bounds, const String& text,
                                     const FontRecord* font) {
    ControlRef control;
    if (create(window, ControlKind::StaticText, bounds, control) == kToolkitOk) {
        control->setText(text);
        // A null font leaves the control with the font record it was created with.
        if (font != nullptr) {
            control->setFontRecord(*font);
        }
    }
    return control;
}

ControlRef Control::createSeparator(Window& window, const Rect& bounds) {
    ControlRef control;
    create(window, ControlKind::Separator, bounds, control);
    return control;
}

ControlRef Control::createEditText(Window& window, const Rect& bounds, const String& text) {
    ControlRef control;
    if (create(window, ControlKind::EditText, bounds, control) == kToolkitOk) {
        control->setText(text);
    }
    return control;
}

void Control::dispose() {
    auto& state = *mState;
    // A window's root cannot be disposed through this method; disposeControlTree has no such
    // check.
    if (state.disposed || state.root) {
        return;
    }
    // The embedder's list may hold the last strong reference. This one keeps the object alive
    // after the erase below, until the rest of the method has run.
    ControlRef self = std::static_pointer_cast<Control>(shared_from_this());
    if (ControlRef up = state.embedder.lock()) {
        // The position must be read before the erase, because afterwards the control is no longer
        // among its siblings.
        int index = accessibleIndex(*this);
        auto& siblings = up->internals().embedded;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
        announceChildRemoved(*up, *this, index);
    }
    state.embedder.reset();
    disposeControlTree(*this);
}

// Disposes the embedded controls first and the control itself last. It does not remove the control
// from its embedder's list, which is the caller's job; dispose() does so beforehand. A second call
// returns at once.
void disposeControlTree(Control& control) {
    auto& state = control.internals();
    if (state.disposed) {
        return;
    }
    for (const auto& child : state.embedded) {
        disposeControlTree(*child);
    }
    state.embedded.clear();
    state.disposed = true;
    control.removeAllEventHandlers();
    releaseWidgets(state);
}

bool Control::isDisposed() const {
    return mState->disposed;
}
ControlKind Control::kind() const {
    return mState->kind;
}
ControlId Control::id() const {
    return mState->id;
}
void Control::setId(ControlId id) {
    mState->id = id;
}

// Null once either the control or its window is disposed, so a non-null result is a window that
// was still usable at the time of the call.
WindowRef Control::owner() const {
    if (mState->disposed) {
        return nullptr;
    }
    WindowRef window = mState->window.lock();
    return window && !window->isDisposed() ? window : nullptr;
}

// --- Value -------------------------------------------------------------------

std::int32_t Control::value() const {
    return mState->value;
}
std::int32_t Control::minimum() const {
    return mState->minimum;
}
std::int32_t Control::maximum() const {
    return mState->maximum;
}

namespace {

// The value clamped to [minimum, maximum]; the minimum when the maximum is below it.
std::int32_t clampValue(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
    // Applying the minimum last settles crossed limits, which std::clamp does not allow. For value
    // 5, minimum 10 and maximum 3, min gives 3 and max then gives 10.
    return std::max(minimum, std::min(value, maximum));
}

// Common path for a new value and for new limits. The widget is synced even when the value stays
// the same, because the limits may have moved. The event goes out only on a real change, and last,
// so handlers find the record and widget already updated.
void storeValue(Control& control, std::int32_t wanted) {
    auto& state = control.internals();
    std::int32_t clamped = clampValue(wanted, state.minimum, state.maximum);
    bool changed = clamped != state.value;
    state.value = clamped;
    syncValue(control);
    if (changed) {
        sendValueChanged(control);
    }
}

} // namespace

void Control::setValue(std::int32_t value) {
    if (!mState->disposed) {
        storeValue(*this, value);
    }
}

void Control::setMinimum(std::int32_t minimum) {
    if (!mState->disposed) {
        mState->minimum = minimum;
        // Stores the current value again so that it fits the new limit. With value 80, lowering
        // the maximum to 50 in setMaximum stores 50 and sends one event; raising it to 200 keeps
        // 80 and sends none.
        storeValue(*this, mState->value);
    }
}

void Control::setMaximum(std::int32_t maximum) {
    if (!mState->disposed) {
        mState->maximum = maximum;
        storeValue(*this, mState->value);
    }
}

// --- State -------------------------------------------------------------------

void Control::setVisible(bool visible) {
    if (!mState->disposed && mState->shown != visible) {
        mState->shown = visible;
        syncVisibility(*this);
    }
}

// A control counts as visible only if it and every embedder above it are shown, so hiding a pane
// hides its contents without touching their own flags.
bool Control::isVisible() const {
    if (mState->disposed) {
        return false;
    }
    for (const Control* control = this; control != nullptr;) {
        if (!control->mState->shown) {
            return false;
        }
        ControlRef up = control->mState->embedder.lock();
        control = up.get();
    }
    return true;
}

// Looks at the control's own flag alone: a shown button in a hidden pane is shown but not visible.
bool Control::isShown() const {
    return mState->shown && !mState->disposed;
}

void Control::enable() {
    setEnabled(true);
}
void Control::disable() {
    setEnabled(false);
}

void Control::setEnabled(bool enabled) {
    if (!mState->disposed && mState->enabled != enabled) {
        mState->enabled = enabled;
        syncSensitivity(*this);
    }
}

bool Control::isEnabled() const {
    return mState->enabled;
}

// Active is a second flag beside enabled. Both feed the same widget sensitivity, but each is kept
// separately, so deactivating and activating again does not enable a control that was disabled.
void Control::activate() {
    if (!mState->disposed && !mState->active) {
        mState->active = true;
        syncSensitivity(*this);
    }
}

void Control::deactivate() {
    if (!mState->disposed && mState->active) {
        mState->active = false;
        syncSensitivity(*this);
    }
}

bool Control::isActive() const {
    return mState->active;
}

// Needs both flags on the control and on every embedder: an enabled button in a disabled pane
// takes no input, although its isEnabled() is still true.
bool Control::acceptsInput() const {
    if (mState->disposed) {
        return false;
    }
    for (const Control* control = this; control != nullptr;) {
        if (!control->mState->enabled || !control->mState->active) {
            return false;
        }
        ControlRef up = control->mState->embedder.lock();
        control = up.get();
    }
    return true;
}

void Control::hilite(ControlPart part) {
    if (mState->disposed) {
        return;
    }
    // The exact part lives only in the record. The widget has a single active flag, so any part
    // other than none lights the whole widget.
    mState->hilite = part;
    if (mState->widget != nullptr) {
        if (part != kControlPartNone) {
            gtk_widget_set_state_flags(mState->widget, GTK_STATE_FLAG_ACTIVE, FALSE);
        } else {
            gtk_widget_unset_state_flags(mState->widget, GTK_STATE_FLAG_ACTIVE);
        }
    }
}

ControlPart Control::hilitePart() const {
    return mState->hilite;
}

// --- Text --------------------------------------------------------------------

void Control::setTitle(const String& title) {
    if (!mState->disposed) {
        mState->title = copyOf(title);
        syncTexts(*this);
    }
}

StringRef Control::title() const {
    // An unset title reads as an empty String, never null; text() does the same.
    return mState->title ? mState->title : String::create();
}

void Control::setText(const String& text) {
    if (!mState->disposed) {
        mState->text = copyOf(text);
        syncTexts(*this);
    }
}

StringRef Control::text() const {
    return mState->text ? mState->text : String::create();
}

// Decodes with the application encoding. Bytes that cannot be decoded leave the present text
// unchanged.
int Control::setTextBytes(std::string_view bytes) {
    StringRef text = String::fromBytes(bytes, applicationEncoding());
    if (!text) {
        return kTextNotEncodable;
    }
    setText(*text);
    return kToolkitOk;
}

// Fails when the text has characters the application encoding cannot hold; out is then left
// untouched.
int Control::textBytes(std::string& out) const {
    auto bytes = text()->toBytes(applicationEncoding());
    if (!bytes) {
        return kTextNotEncodable;
    }
    out = std::move(*bytes);
    return kToolkitOk;
}

// Encodes the whole text to measure it, so the size is in bytes of the application encoding, not
// characters, and this fails whenever textBytes does.
int Control::textByteSize(std::size_t& out) const {
    std::string bytes;
    int status = textBytes(bytes);
    if (status == kToolkitOk) {
        out = bytes.size();
    }
    return status;
}

FontRecord Control::fontRecord() const {
    return mState->font;
}

void Control::setFontRecord(const FontRecord& record) {
    if (!mState->disposed) {
        mState->font = record;
        syncFont(*this);
    }
}

void Control::setTooltip(const StringRef& tooltip) {
    if (!mState->disposed) {
        // Null and empty both remove the tooltip. Unlike title() and text(), tooltip() then
        // answers null.
        mState->tooltip = tooltip && !tooltip->empty() ? copyOf(*tooltip) : nullptr;
        syncTooltip(*this);
    }
}

StringRef Control::tooltip() const {
    return mState->tooltip;
}

// --- Owner's data --------------------------------------------------------------

FourCharCode Control::command() const {
    return mState->command;
}
void Control::setCommand(FourCharCode command) {
    mState->command = command;
}
void* Control::reference() const {
    return mState->reference;
}
// The pointer is only stored and handed back; what it points to stays the owner's to manage.
void Control::setReference(void* reference) {
    mState->reference = reference;
}

// Replaces the whole property, or adds it when absent. An empty span still leaves a property
// behind: its size is 0, which differs from kControlPropertyNotFound.
void Control::setProperty(FourCharCode creator, FourCharCode tag,
                          std::span<const std::uint8_t> bytes) {
    mState->properties[{creator, tag}].assign(bytes.begin(), bytes.end());
}

int Control::getProperty(FourCharCode creator, FourCharCode tag,
                         std::vector<std::uint8_t>& out) const {
    auto it = mState->properties.find({creator, tag});
    if (it == mState->properties.end()) {
        return kControlPropertyNotFound;
    }
    // Hands out a copy, so changing it does not alter the stored property. When the property is
    // missing, out keeps its old contents.
    out = it->second;
    return kToolkitOk;
}

int Control::propertySize(FourCharCode creator, FourCharCode tag, std::size_t& out) const {
    auto it = mState->properties.find({creator, tag});
    if (it == mState->properties.end()) {
        return kControlPropertyNotFound;
    }
    out = it->second.size();
    return kToolkitOk;
}

int Control::removeProperty(FourCharCode creator, FourCharCode tag) {
    return mState->properties.erase({creator, tag}) != 0 ? kToolkitOk : kControlPropertyNotFound;
}

// --- Bounds and embedding ------------------------------------------------------

Rect Control::bounds() const {
    return mState->bounds;
}

void Control::setBounds(const Rect& bounds) {
    auto& state = *mState;
    if (state.disposed) {
        return;
    }
    // The offsets must be taken before the new bounds overwrite the old ones.
    int dx = bounds.left - state.bounds.left;
    int dy = bounds.top - state.bounds.top;
    state.bounds = bounds;
    syncGeometry(*this);
    // A plain resize leaves the embedded controls where they are. Only a moved top left corner
    // shifts them, and their widgets are placed again after all bounds in the subtree are updated.
    if (dx != 0 || dy != 0) {
        moveSubtree(*this, dx, dy);
        for (const auto& child : state.embedded) {
            placeSubtree(*child);
        }
    }
}

// Makes every check before changing anything, so a refused call leaves the tree as it was. The
// bounds are kept as they are. Embedding into the present embedder is allowed and moves the
// control to the end of its list.
int Control::embedInto(Control& into) {
    auto& state = *mState;
    if (state.disposed || into.isDisposed()) {
        return kWindowDisposed;
    }
    if (state.root || !kindEmbeds(into.kind()) || &into == this) {
        return kControlCannotEmbed;
    }
    // Walks up from the target. Meeting this control means the target lies inside it, and
    // embedding would close a loop cut off from the window's root.
    for (ControlRef up = into.embedder(); up; up = up->embedder()) {
        if (up.get() == this) {
            return kControlCannotEmbed;
        }
    }
    WindowRef window = into.owner();
    if (!window) {
        return kWindowDisposed;
    }
    // Keeps the control alive between leaving the old embedder's list and joining the new one.
    ControlRef self = std::static_pointer_cast<Control>(shared_from_this());
    if (ControlRef up = state.embedder.lock()) {
        int index = accessibleIndex(*this);
        auto& siblings = up->internals().embedded;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
        announceChildRemoved(*up, *this, index);
    }
    state.embedder = std::static_pointer_cast<Control>(into.shared_from_this());
    into.internals().embedded.push_back(self);
    // The target may belong to another window, so the whole subtree takes over its window before
    // being placed there.
    setWindowOfSubtree(*this, window);
    placeSubtree(*this);
    announceChildAdded(*this);
    return kToolkitOk;
}

// Null for a disposed control and for one without an embedder, which is what ends the upward walk
// in embedInto.
ControlRef Control::embedder() const {
    return mState->disposed ? nullptr : mState->embedder.lock();
}

std::vector<ControlRef> Control::embeddedControls() const {
    // Returns a copy of the list, so a caller may dispose or move the controls while going through
    // it.
    return mState->embedded;
}

// --- Focus and drawing ---------------------------------------------------------

int Control::setKeyboardFocus() {
    return giveKeyboardFocus(*this) ? kToolkitOk : kInputRefused;
}

bool Control::hasKeyboardFocus() const {
    auto& state = *mState;
    if (state.disposed || state.widget == nullptr) {
        return false;
    }
    // The focus may sit on the inner tree view of a list or on one of the radio buttons instead of
    // the outer widget. GTK answers for the focus within the widget's own window, which need not
    // be the window the user is typing in.
    return gtk_widget_is_focus(state.widget) ||
           (state.inner != nullptr && gtk_widget_is_focus(state.inner)) ||
           std::any_of(state.radioButtons.begin(), state.radioButtons.end(), gtk_widget_is_focus);
}

void Control::redraw() {
    if (!mState->disposed && mState->widget != nullptr) {
        // Only queues the drawing; it happens later, when the GTK main loop runs.
        gtk_widget_queue_draw(mState->widget);
    }
}

void Control::setDrawCallback(std::function<void(Control&, DrawingPort&)> callback) {
    // Replaces any earlier callback without asking for a redraw, so a caller that wants the new
    // drawing at once calls redraw() as well.
    mState->drawCallback = std::move(callback);
}

Menu* Control::menu() const {
    // The control keeps ownership of the menu, and listView() works the same way: the pointer is
    // null for a control that has none or is disposed, and must not be deleted by the caller.
    return mState->disposed ? nullptr : mState->menu.get();
}
ListView* Control::listView() const {
    return mState->disposed ? nullptr : mState->list.get();
}

} // namespace platform
