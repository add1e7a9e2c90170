#include "platform/linux/atspi/AtspiConnection.h"

#include <atspi/atspi.h>
#include <cstdio>

namespace kavo {

namespace {

// How long one call to another application may take. A frozen application
// would otherwise hold the main thread for the library's default 800 ms a
// call, and for 15 s a call during the first 15 s after we first see it
// (hence no start-up allowance).
constexpr int callTimeoutMilliseconds = 150;
constexpr int noStartupAllowance = -1;

// Main thread only, like all libatspi use.
bool connected = false;
bool reportedFailure = false;

} // namespace

bool AtspiConnection::isOpen() const {
    return connected;
}

bool AtspiConnection::open(bool busAdvertised) {
    if (connected || !busAdvertised) return connected;
    atspi_set_timeout(callTimeoutMilliseconds, noStartupAllowance);
    const int status = atspi_init();
    // 1: someone in this process opened it before us; it is the same
    // library state, and its bus is what we would have opened.
    if (status == 0 || (status == 1 && atspi_get_a11y_bus() != nullptr)) {
        connected = true;
        // Fresh answers each time, never the library's copies: those are
        // kept current by events the main loop may not have delivered yet.
        if (AtspiAccessible* desktop = atspi_get_desktop(0)) {
            atspi_accessible_set_cache_mask(desktop, ATSPI_CACHE_NONE);
            g_object_unref(desktop);
        }
        return true;
    }
    // The library marks itself initialised even when no bus answered, and
    // would end the process on the next call; resetting lets a later call
    // try again.
    atspi_exit();
    if (!reportedFailure)
        std::fprintf(stderr, "kavo: the accessibility bus did not answer; focus from X11 only\n");
    reportedFailure = true;
    return false;
}

} // namespace kavo
