#pragma once

#include "platform/SystemVersion.h"

namespace kavo {

// A system whose version the test sets; none by default, as on Linux.
class FakeSystemVersion final : public SystemVersion {
public:
    std::optional<std::int64_t> major;

    std::optional<std::int64_t> majorVersion() const override { return major; }
};

} // namespace kavo
