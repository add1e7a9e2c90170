#include "platform/linux/x11/WindowManagerCheck.h"

#include "platform/linux/x11/X11Properties.h"

namespace kavo {

bool ewmhWindowManagerRuns(X11Properties& properties) {
    const auto check = properties.window(properties.root(), "_NET_SUPPORTING_WM_CHECK");
    return check && properties.window(*check, "_NET_SUPPORTING_WM_CHECK") == check;
}

} // namespace kavo
