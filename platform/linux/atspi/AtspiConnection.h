#pragma once

namespace kavo {

// libatspi's connection to the accessibility bus. The library keeps it in
// process-wide state and cannot open it again after closing it, so it is
// opened at most once per process, on first use, and left open: every
// AtspiConnection shares it.
//
// Opening never starts anything: the caller says whether a bus is already
// advertised, because libatspi would otherwise ask the session bus for one
// and have it launched on demand.
class AtspiConnection {
public:
    // Whether libatspi is connected now, connecting first when it is not and
    // `busAdvertised`. A failed attempt is tried again on a later call.
    bool open(bool busAdvertised);
    bool isOpen() const;
};

} // namespace kavo
