#pragma once

#include "platform/linux/atspi/AtspiConnection.h"
#include "platform/linux/atspi/AtspiFocusedElement.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace kavo {

// Finds the focused element of one process over AT-SPI, with synchronous
// calls only and a bounded search, so an application that does not answer
// (frozen, or huge) costs at most about one call's time-out.
class AtspiFocusReader {
public:
    struct Limits {
        int nodes = 300;
        std::chrono::milliseconds time{30};
    };

    AtspiFocusReader() = default;
    explicit AtspiFocusReader(Limits limits)
        : limits_(limits) {}

    // Connects on first use when `busAdvertised`; see AtspiConnection.
    bool connect(bool busAdvertised) { return connection_.open(busAdvertised); }
    bool isConnected() const { return connection_.isOpen(); }
    // The focused element of the application of process `pid`; none when
    // the process is not on the bus, nothing of it has the focus, a call
    // failed or the search ran out of budget.
    std::optional<AtspiFocusedElement> find(std::int64_t pid);

private:
    Limits limits_;
    AtspiConnection connection_;
};

} // namespace kavo
