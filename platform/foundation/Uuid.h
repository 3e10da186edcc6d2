#pragma once

// A 128-bit universally unique identifier.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Uuid {
public:
    // The nil UUID (all zero).
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : mBytes(bytes) {}

    // A new random (version 4) UUID from the system's random source.
    static Uuid random();

    // The UUID written in the standard 8-4-4-4-12 form, either case; nullopt for
    // any other text.
    static std::optional<Uuid> parse(std::string_view text);

    // The standard 36-character form in upper case, e.g.
    // "56BDAD99-8B07-48C9-861A-38201EAB84A8".
    std::string string() const;

    const std::array<std::uint8_t, 16>& bytes() const { return mBytes; }

    bool operator==(const Uuid&) const = default;

private:
    std::array<std::uint8_t, 16> mBytes{};
};

} // namespace platform
