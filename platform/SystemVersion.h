#pragma once

#include <cstdint>
#include <optional>

namespace kavo {

// The version of the operating system we run on, as releases name the
// lowest one they need.
class SystemVersion {
public:
    virtual ~SystemVersion() = default;

    // The major version, or none when this system has no version that a
    // release's minimum speaks of.
    virtual std::optional<std::int64_t> majorVersion() const = 0;
};

} // namespace kavo
