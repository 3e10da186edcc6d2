#pragma once

// A control's id: a four-character signature and a number, written SIGN:NUMBER
// ("Cntl:2000", "ok:0" for {'ok  ', 0}). Ids need not be unique: a lookup answers
// the first control in the window's embedding order.

#include "platform/toolkit/FourCharCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ControlId {
    FourCharCode signature = 0;
    std::int32_t id = 0;
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

inline ControlId makeControlId(std::string_view signature, std::int32_t id) {
    return ControlId{fourCharCode(signature), id};
}

// The id written as SIGN:NUMBER: one to four printable ASCII characters (padded
// with spaces), a colon, and a decimal number (a leading '-' allowed). nullopt for
// any other text.
std::optional<ControlId> parseControlId(std::string_view text);

// The SIGN:NUMBER form, with the signature's four characters ("ok  :0").
std::string controlIdText(const ControlId& id);

} // namespace platform
