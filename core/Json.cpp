/*
 * Builds the Danish messages of decoding failures and the helpers that name and quote values in
 * them. DecodingError keeps path and problem apart, so within() can add outer keys and rebuild the
 * full message.
 */
#include "core/Json.h"

namespace kavo {

namespace {
std::string describe(const std::string& path, const std::string& problem) {
    if (path.empty()) return "Dataene kunne ikke læses: " + problem;
    return "Dataene kunne ikke læses ved \"" + path + "\": " + problem;
}
} // namespace

DecodingError::DecodingError(std::string path, std::string problem)
    : std::runtime_error(describe(path, problem))
    , path_(std::move(path))
    , problem_(std::move(problem)) {}

// Example: "kind" within "action" gives "action.kind"; "[2]" within "gestures" gives "gestures[2]"
// without a dot; an empty path gives the key alone.
DecodingError DecodingError::within(std::string_view outerKey) const {
    std::string joined(outerKey);
    if (!path_.empty()) {
        if (path_.front() != '[') joined += '.';
        joined += path_;
    }
    return DecodingError(std::move(joined), problem_);
}

namespace json_detail {

// is_number covers integers, unsigned numbers and floats; whatever matches nothing here is an
// object.
std::string typeName(const ParsedJson& value) {
    if (value.is_number()) return "et tal";
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "en sandhedsværdi";
    if (value.is_string()) return "en tekst";
    if (value.is_array()) return "en liste";
    return "et objekt";
}

std::string quoted(std::string_view value) {
    constexpr std::size_t shownCharacters = 60;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Counts code points by their lead bytes, so a cut never splits one.
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
        // Example: with 100 characters, the 61st lead byte is met while characters is 60, so the
        // first 60 code points are kept and an ellipsis follows.
        if (characters++ == shownCharacters) return "\"" + std::string(value.substr(0, i)) + "…\"";
    }
    return "\"" + std::string(value) + "\"";
}

// Thrown with an empty path; required, optional and list decoding prefix keys as it passes out.
void fail(std::string problem) {
    throw DecodingError("", std::move(problem));
}

} // namespace json_detail
} // namespace kavo
