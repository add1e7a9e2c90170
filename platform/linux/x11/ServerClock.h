#pragma once

#include <cstdint>
#include <optional>

namespace kavo {

// The X server's event clock in seconds. The server stamps events with a
// 32-bit count of milliseconds that wraps after 49.7 days; this keeps a
// 64-bit count across wraps, so a session that lives through one never sees
// time run backwards by weeks. Events may arrive slightly out of order
// across devices; a stamp just behind the newest one maps just behind it,
// not 49.7 days ahead.
class ServerClock {
public:
    double seconds(std::uint32_t serverMilliseconds);
    std::uint64_t milliseconds(std::uint32_t serverMilliseconds);

private:
    std::optional<std::uint64_t> newest_;
};

} // namespace kavo
