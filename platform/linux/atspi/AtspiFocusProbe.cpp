/*
 * Builds a FocusSnapshot for the window manager's active window. Its pid, WM_CLASS name and paste
 * style come from X properties, and the X input focus is added as a fallback element. Then, for
 * another process with a known pid, AtspiFocusReader is asked for the focused element, connecting
 * to AT-SPI on demand. A found element adds its id, selection and password flag, and may override
 * the paste style or fill an empty name.
 */
#include "platform/linux/atspi/AtspiFocusProbe.h"

#include "platform/linux/x11/WindowClassPasteStyle.h"
#include "platform/linux/x11/X11Connections.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kavo {

namespace {

ElementRef x11Element(unsigned long window) {
    char id[32];
    // With window 0x3a00007 the id is "x11:0x3a00007"; 32 bytes hold any 64-bit value in hex.
    std::snprintf(id, sizeof id, "x11:0x%lx", window);
    return {id};
}

} // namespace

AtspiFocusProbe::AtspiFocusProbe(X11Connections& connections, AtspiFocusReader::Limits limits)
    : connections_(connections)
    , properties_(connections.queries)
    , reader_(limits) {}

bool AtspiFocusProbe::isAvailable() const {
    return connections_.queries.isOpen();
}

bool AtspiFocusProbe::accessibilityBusAdvertised() {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    // An address in the environment is enough; the root window is read only without one.
    if (address && *address) return true;
    auto published = properties_.text(properties_.root(), "AT_SPI_BUS");
    return published && !published->empty();
}

std::optional<ElementRef> AtspiFocusProbe::inputFocus() {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(connections_.queries.display(), &focus, &revertTo);
    // Neither value names a window, so there is no element to report.
    if (focus == None || focus == PointerRoot) return std::nullopt;
    return x11Element(focus);
}

std::optional<FocusSnapshot> AtspiFocusProbe::snapshot() {
    if (!isAvailable()) return std::nullopt;
    const auto active = properties_.window(properties_.root(), "_NET_ACTIVE_WINDOW");
    if (!active) return std::nullopt;

    FocusSnapshot focus;
    focus.window = x11Element(*active);
    // 0 when the window does not say (a client on another machine, a
    // program that never sets it): then only X can tell the element.
    focus.pid = properties_.cardinal(*active, "_NET_WM_PID").value_or(0);
    focus.ownApp = focus.pid == getpid();
    if (auto windowClass = properties_.windowClass(*active)) {
        focus.appName = windowClass->className;
        focus.pasteStyle = pasteStyleForWindowClass(*windowClass);
    }

    focus.inputFocus = inputFocus();

    // Our own process cannot answer AT-SPI calls while it waits for them.
    std::optional<AtspiFocusedElement> element;
    // Once connected, the bus check and connect attempt are skipped; until then each snapshot
    // retries them.
    if (focus.pid > 0 && !focus.ownApp &&
        (reader_.isConnected() || reader_.connect(accessibilityBusAdvertised())))
        element = reader_.find(focus.pid);
    if (!element) return focus;
    focus.element = ElementRef{element->id};
    focus.selection = element->selection;
    focus.secure = element->password;
    // A terminal role from AT-SPI overrides the WM_CLASS paste style.
    if (element->terminal) focus.pasteStyle = PasteStyle::terminal;
    if (focus.appName.empty()) focus.appName = element->applicationName;
    return focus;
}

} // namespace kavo
