#include "platform/linux/x11/ServerClock.h"

namespace kavo {

std::uint64_t ServerClock::milliseconds(std::uint32_t serverMilliseconds) {
    if (!newest_) {
        newest_ = serverMilliseconds;
        return *newest_;
    }
    // The shortest way round the 32-bit circle from the newest stamp.
    const auto step =
        static_cast<std::int32_t>(serverMilliseconds - static_cast<std::uint32_t>(*newest_));
    // Before the first stamp seen, when that came just after a wrap.
    if (step < 0 && static_cast<std::uint64_t>(-static_cast<std::int64_t>(step)) > *newest_)
        return 0;
    const std::uint64_t unwrapped = *newest_ + static_cast<std::int64_t>(step);
    if (step > 0) newest_ = unwrapped;
    return unwrapped;
}

double ServerClock::seconds(std::uint32_t serverMilliseconds) {
    return static_cast<double>(milliseconds(serverMilliseconds)) / 1000.0;
}

} // namespace kavo
