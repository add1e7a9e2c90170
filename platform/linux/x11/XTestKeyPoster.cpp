#include "platform/linux/x11/XTestKeyPoster.h"

#include "platform/KeyCodeTable.h"
#include "platform/linux/x11/KeyPostLedger.h"
#include "platform/linux/x11/X11Connections.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <array>
#include <utility>

namespace kavo {

namespace {

// Left Shift, Control, Option, Command.
constexpr std::array<std::pair<ModifierFlags, KeyCode>, 4> modifierKeys = {{
    {Modifier::shift, 56},
    {Modifier::control, 59},
    {Modifier::option, 58},
    {Modifier::command, 55},
}};

} // namespace

XTestKeyPoster::XTestKeyPoster(X11Connections& connections, KeyPostLedger& ledger)
    : connections_(connections)
    , ledger_(ledger) {}

bool XTestKeyPoster::isTrusted() const {
    return connections_.queries.isOpen() && connections_.queries.hasXTest();
}

bool XTestKeyPoster::canPost(const KeyStroke& stroke) const {
    return keysOf(stroke).has_value();
}

std::optional<std::vector<unsigned>> XTestKeyPoster::keysOf(const KeyStroke& stroke) const {
    if (!isTrusted()) return std::nullopt;
    int minKeyCode = 0, maxKeyCode = 0;
    XDisplayKeycodes(connections_.queries.display(), &minKeyCode, &maxKeyCode);
    std::vector<unsigned> keys;
    auto add = [&](KeyCode key) {
        const auto xKeyCode = KeyCodeTable::xKeyCode(key);
        if (!xKeyCode || *xKeyCode < static_cast<unsigned>(minKeyCode) ||
            *xKeyCode > static_cast<unsigned>(maxKeyCode))
            return false;
        keys.push_back(*xKeyCode);
        return true;
    };
    for (const auto& [flag, key] : modifierKeys)
        if ((stroke.flags & flag) && !add(key)) return std::nullopt;
    if (!add(stroke.keyCode)) return std::nullopt;
    return keys;
}

void XTestKeyPoster::post(const KeyStroke& stroke) {
    const auto keys = keysOf(stroke);
    if (!keys) return;
    Display* display = connections_.queries.display();
    const double now = KeyPostLedger::clock();
    auto send = [&](unsigned key, bool down) {
        ledger_.record(key, down, now);
        XTestFakeKeyEvent(display, key, down ? True : False, CurrentTime);
    };
    for (unsigned key : *keys)
        send(key, true);
    for (auto it = keys->rbegin(); it != keys->rend(); ++it)
        send(*it, false);
    XFlush(display);
}

} // namespace kavo
