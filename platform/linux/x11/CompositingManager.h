#pragma once

namespace kavo {

class X11Connection;

// Whether a compositing manager runs on the connection's default screen:
// it owns the _NET_WM_CM_S<screen> selection. Without one, translucent
// window pixels come out black. False on a closed connection.
bool compositingManagerRunning(X11Connection& connection);

} // namespace kavo
