/*
 * Reports whether any client owns the compositing-manager selection for the default screen; a
 * closed connection, a missing display, or an atom without an owner each give false.
 */
#include "platform/linux/x11/CompositingManager.h"

#include "platform/linux/x11/X11Connection.h"

#include <X11/Xlib.h>

#include <string>

namespace kavo {

bool compositingManagerRunning(X11Connection& connection) {
    Display* display = connection.display();
    if (!connection.isOpen() || !display) return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

} // namespace kavo
