/*
 * Converts control ids to and from their text form; a short signature is padded on the way, so
 * ok:0 is written back with two spaces before the colon.
 */
#include "platform/toolkit/ControlId.h"

#include <charconv>

namespace platform {

std::optional<ControlId> parseControlId(std::string_view text) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    auto signature = parseFourCharCode(text.substr(0, colon));
    std::string_view number = text.substr(colon + 1);
    if (!signature || number.empty()) {
        return std::nullopt;
    }
    std::int32_t id = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
    // Parsing stops quietly at the first non-digit, so 12x is caught by the end test; a number
    // beyond 32 bits sets error.
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return ControlId{*signature, id};
}

std::string controlIdText(const ControlId& id) {
    return fourCharCodeText(id.signature) + ":" + std::to_string(id.id);
}

} // namespace platform
