#include "core/Json.h"

namespace kavo {

namespace {
std::string describe(const std::string& path, const std::string& problem) {
    if (path.empty()) return "JSON decoding failed: " + problem;
    return "JSON decoding failed at \"" + path + "\": " + problem;
}
} // namespace

DecodingError::DecodingError(std::string path, std::string problem)
    : std::runtime_error(describe(path, problem))
    , path_(std::move(path))
    , problem_(std::move(problem)) {}

DecodingError DecodingError::within(std::string_view outerKey) const {
    std::string joined(outerKey);
    if (!path_.empty()) {
        if (path_.front() != '[') joined += '.';
        joined += path_;
    }
    return DecodingError(std::move(joined), problem_);
}

namespace json_detail {

std::string typeName(const Json& value) {
    if (value.is_number()) return "a number";
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a Boolean";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

void fail(std::string problem) { throw DecodingError("", std::move(problem)); }

} // namespace json_detail
} // namespace kavo
