#pragma once

#include "platform/DefaultsValue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavo {

// A named set of typed settings values that outlives the process: the
// program's own settings, or those an earlier program left behind. Every
// write is kept at once. Main thread only.
//
// A read asks for one type. A stored value of another type reads as absent,
// except that a bool reads as an integer (0/1) and an integer or a finite
// double as a bool (non-zero) or integer (truncated toward zero, clamped to
// the 64-bit range). Absent values fall back to the registered defaults.
class DefaultsDomain {
public:
    virtual ~DefaultsDomain() = default;

    // The stored value, whatever its type; registered defaults do not count.
    virtual std::optional<DefaultsValue> value(const std::string& key) const = 0;
    // Stores `value` under `key`, replacing what was there.
    virtual void set(const std::string& key, DefaultsValue value) = 0;
    // Values that absent keys read as; never written.
    virtual void registerDefaults(std::map<std::string, DefaultsValue> defaults) = 0;

    virtual std::optional<bool> boolValue(const std::string& key) const = 0;
    virtual std::optional<std::int64_t> integer(const std::string& key) const = 0;
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    virtual std::optional<std::vector<std::string>> stringArray(const std::string& key) const = 0;
    virtual std::optional<DefaultsData> data(const std::string& key) const = 0;
};

} // namespace kavo
