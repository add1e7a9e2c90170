#pragma once

#include "platform/SystemVersion.h"

namespace kavo {

// Releases name the lowest macOS version they run on. No Linux version
// compares with that: on Linux there is none, so a newer release is always
// offered.
class LinuxSystemVersion final : public SystemVersion {
public:
    std::optional<std::int64_t> majorVersion() const override { return std::nullopt; }
};

} // namespace kavo
