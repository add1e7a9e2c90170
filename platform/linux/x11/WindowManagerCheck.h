#pragma once

namespace kavo {

class X11Properties;

// Whether a window manager that follows EWMH runs: the root's
// _NET_SUPPORTING_WM_CHECK names a window that names itself the same way
// (a stale property left by a window manager that died names a window that
// is gone, or one that says otherwise). Two round trips.
bool ewmhWindowManagerRuns(X11Properties& properties);

} // namespace kavo
