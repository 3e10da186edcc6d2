#pragma once

// The kinds of controls and the part codes a hit reports.
//
// In an interface file the kind follows from the widget's class (docs/toolkit.md):
//   GtkButton            push button      (a GtkButton with a GtkMenu attached: pop-up button)
//   GtkCheckButton       check box        GtkLabel        static text
//   GtkEntry             edit text        GtkBox of GtkRadioButtons   radio group
//   GtkScrollbar         scroll bar       GtkSeparator    separator
//   GtkFrame             group box        GtkFixed        user pane (embeds what it holds)
//   GtkTreeView (optionally inside a GtkScrolledWindow)    list view

#include "platform/toolkit/FourCharCode.h"

#include <cstdint>

namespace platform {

enum class ControlKind : FourCharCode {
    PushButton = fourCharCode("push"),
    CheckBox = fourCharCode("cbox"),
    PopupButton = fourCharCode("popb"),
    StaticText = fourCharCode("stxt"),
    EditText = fourCharCode("etxt"),
    RadioGroup = fourCharCode("rgrp"),
    ScrollBar = fourCharCode("sbar"),
    Separator = fourCharCode("sepa"),
    GroupBox = fourCharCode("grpb"),
    UserPane = fourCharCode("upan"),
    ListView = fourCharCode("lstv"),
};

// The four-character code of a kind ('cbox' for a check box).
constexpr FourCharCode controlKindCode(ControlKind kind) {
    return static_cast<FourCharCode>(kind);
}

// Whether controls of the kind can embed others: user panes and group boxes (a
// window's root control is a user pane).
constexpr bool kindEmbeds(ControlKind kind) {
    return kind == ControlKind::UserPane || kind == ControlKind::GroupBox;
}

// Control parts: the part of a control a hit happened in (the event parameter
// kEventParamControlPart) and the part a hilite shows pressed.
using ControlPart = std::int16_t;
constexpr ControlPart kControlPartNone = 0;
constexpr ControlPart kControlPartMenu = 2;         // a pop-up's menu (an item was chosen)
constexpr ControlPart kControlPartButton = 10;      // push button
constexpr ControlPart kControlPartCheckBox = 11;    // check box
constexpr ControlPart kControlPartRadioButton = 12; // a radio group's button
constexpr ControlPart kControlPartUpArrow = 20;     // scroll bar: one step back
constexpr ControlPart kControlPartDownArrow = 21;   // scroll bar: one step on
constexpr ControlPart kControlPartPageUp = 22;      // scroll bar: one page back
constexpr ControlPart kControlPartPageDown = 23;    // scroll bar: one page on
constexpr ControlPart kControlPartThumb = 129;      // scroll bar: the thumb was dragged

} // namespace platform
