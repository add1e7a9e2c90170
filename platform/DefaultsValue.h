#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kavo {

// Bytes kept as one value of a defaults domain (the JSON of a settings
// record, say); not text, not a number.
struct DefaultsData {
    std::string bytes;
    friend bool operator==(const DefaultsData&, const DefaultsData&) = default;
};

// One value of a defaults domain, with the type it was written with.
using DefaultsValue =
    std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>, DefaultsData>;

} // namespace kavo
