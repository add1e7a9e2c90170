#pragma once

#include "core/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// A 128-bit universally unique identifier. Written in upper-case canonical
// form ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); read in either case.
class Uuid {
public:
    // The nil UUID (all zero bits).
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new random (version 4) UUID from the operating system's random source.
    static Uuid random();
    // Canonical 8-4-4-4-12 hexadecimal form, either case; none for anything else.
    static std::optional<Uuid> fromString(std::string_view text);

    std::string uuidString() const; // upper case
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

void to_json(Json& j, const Uuid& uuid);
void from_json(const ParsedJson& j, Uuid& uuid);

} // namespace kavo

template <> struct std::hash<kavo::Uuid> {
    std::size_t operator()(const kavo::Uuid& uuid) const noexcept;
};
