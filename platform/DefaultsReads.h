/*
 * Turns a stored `DefaultsValue` into the one type a read asks for, returning none when the stored
 * type does not convert. Integer and bool reads accept a bool, an integer or a finite double;
 * string, string-array and data reads accept only their exact type.
 */
#pragma once

#include "platform/DefaultsValue.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// How a stored defaults value reads as each type: the rules every
// DefaultsDomain shares (see DefaultsDomain.h).
namespace kavo::DefaultsReads {

inline std::optional<std::int64_t> asInteger(const DefaultsValue& value) {
    // A bool reads as 0 or 1.
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const double* d = std::get_if<double>(&value)) {
        // NaN and infinities read as absent.
        if (!std::isfinite(*d)) return std::nullopt;
        constexpr double low = static_cast<double>(std::numeric_limits<std::int64_t>::min());
        constexpr double high = static_cast<double>(std::numeric_limits<std::int64_t>::max());
        // The bounds are checked before casting, because casting an out-of-range double to
        // `int64_t` is undefined. `high` rounds up to 2^63, so `>=` catches it. For example, 1e19
        // reads as INT64_MAX, and -2.7 truncates to -2.
        if (*d <= low) return std::numeric_limits<std::int64_t>::min();
        if (*d >= high) return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(std::trunc(*d));
    }
    return std::nullopt;
}

inline std::optional<bool> asBool(const DefaultsValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const double* d = std::get_if<double>(&value))
        return std::isfinite(*d) ? std::optional<bool>(*d != 0) : std::nullopt;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return *i != 0;
    return std::nullopt;
}

inline std::optional<std::string> asString(const DefaultsValue& value) {
    // Numbers are never turned into text.
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    return std::nullopt;
}

inline std::optional<std::vector<std::string>> asStringArray(const DefaultsValue& value) {
    if (const auto* a = std::get_if<std::vector<std::string>>(&value)) return *a;
    return std::nullopt;
}

inline std::optional<DefaultsData> asData(const DefaultsValue& value) {
    if (const DefaultsData* d = std::get_if<DefaultsData>(&value)) return *d;
    return std::nullopt;
}

} // namespace kavo::DefaultsReads
