/*
 * Creates, parses and prints 128-bit identifiers, and hashes them for unordered containers. random
 * fills sixteen bytes from four 32-bit draws and then stamps the version and variant bits.
 * fromString accepts only the 36-character dashed form and reads two hex digits per byte.
 * uuidString writes that form back in upper case, and the JSON functions go through these two.
 */
#include "core/Uuid.h"

#include <cstring>
#include <random>

namespace kavo {

Uuid Uuid::random() {
    // std::random_device reads the kernel's random source (getrandom) here.
    static thread_local std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    // Four draws of four bytes each fill all sixteen bytes; the byte order of each word does not
    // matter for random data.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = device();
        std::memcpy(bytes.data() + i, &word, 4);
    }
    // The high nibble of byte 6 becomes 4, so the first digit of the third group always reads 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // The top two bits of byte 8 become 10, so the fourth group starts with 8, 9, A or B.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool isDashPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}
} // namespace

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    // Anything but exactly 36 characters is rejected before indexing, which keeps text[i + 1]
    // inside the string.
    if (text.size() != 36) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t byte = 0;
    // Dashes advance i by one and hex pairs by two. Every group has an even length, so a pair
    // never straddles a dash, and byte ends at exactly 16. A 'g' or a missing dash at position 8
    // returns nothing.
    for (std::size_t i = 0; i < 36;) {
        if (isDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int high = hexValue(text[i]);
        int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[byte++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping that fromString expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[bytes_[i] >> 4];
        out += digits[bytes_[i] & 0x0F];
    }
    return out;
}

void to_json(Json& j, const Uuid& uuid) {
    j = uuid.uuidString();
}

void from_json(const ParsedJson& j, Uuid& uuid) {
    // A non-string and a malformed string both throw DecodingError; the second quotes the bad
    // value in its message.
    if (!j.is_string()) throw DecodingError("", "forventede et UUID");
    auto parsed = Uuid::fromString(j.get_ref<const std::string&>());
    if (!parsed)
        throw DecodingError("", json_detail::quoted(j.get_ref<const std::string&>()) +
                                    " er ikke et UUID");
    uuid = *parsed;
}

} // namespace kavo

std::size_t std::hash<kavo::Uuid>::operator()(const kavo::Uuid& uuid) const noexcept {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, uuid.bytes().data(), 8);
    std::memcpy(&b, uuid.bytes().data() + 8, 8);
    // The second half is multiplied before the XOR, so two equal halves do not cancel each other
    // to zero.
    return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ULL));
}
