#pragma once

// The fields an interface file writes into a widget's `name` property
// (docs/toolkit.md, "Interface files"): for a control the id SIGN:NUMBER first, then
// command=CODE, value=N, min=N, max=N, hidden, default, cancel, size=N,
// style=bold|italic|underline|plain, justify=left|center|right, label-for=SIGN:NUMBER
// (a static text naming that control), decorative; for a window
// class=document|movable-modal|application-modal|sheet|sheet-alert. Fields are
// separated by blanks.

#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct NameFields {
    std::optional<ControlId> id;
    std::optional<FourCharCode> command;
    std::optional<std::int32_t> value;
    std::optional<std::int32_t> minimum;
    std::optional<std::int32_t> maximum;
    bool hidden = false;
    bool isDefault = false;
    bool isCancel = false;
    std::optional<std::uint16_t> fontSize;
    std::optional<std::uint16_t> fontStyle;
    std::optional<std::int16_t> justification;
    std::optional<ControlId> labelFor;
    bool decorative = false;
    std::optional<WindowClass> windowClass;
};

// Reads the fields of a control's name (forWindow false) or a window's. Answers
// false with *error naming the field that is not understood.
bool parseNameFields(std::string_view name, bool forWindow, NameFields& out, std::string* error);

// The font record the fields ask for (flags only for what they give).
FontRecord fontRecordOf(const NameFields& fields);

} // namespace platform
