#pragma once

#include "platform/HandlerList.h"
#include "platform/Subscription.h"
#include "platform/linux/x11/ModifierMap.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

union _XEvent;

namespace kavo {

struct X11Connections;

// The server's keymap as the key adapters need it: which keys are
// modifiers, and which key types a given keysym. Read from the query
// connection when first needed and again after the event connection hears
// that the keymap changed (setxkbmap, a new keyboard), so every answer
// reflects the layout in use when it is asked.
class X11Keymap {
public:
    explicit X11Keymap(X11Connections& connections);
    ~X11Keymap();
    X11Keymap(const X11Keymap&) = delete;
    X11Keymap& operator=(const X11Keymap&) = delete;

    const ModifierMap& modifiers();
    // The lowest X keycode whose first level types `keysym`.
    std::optional<unsigned> keyCodeFor(std::uint32_t keysym);
    // The X keycodes held down now, as the server sees them: a round trip.
    std::set<unsigned> heldKeys() const;
    // The keycodes held down as the raw key events delivered so far tell
    // (at most one pass of the main loop behind the server), with no round
    // trip: what is read several times a second reads this. The first call
    // selects the events and asks the server once; without XInput every
    // call asks the server.
    const std::set<unsigned>& followedHeldKeys();
    // `handler` runs each time the event connection hears of a keymap
    // change, before anything is read again; one change may be told more
    // than once (XKB and core notifications both arrive).
    Subscription onChange(std::function<void()> handler);

private:
    void reloadIfChanged();
    void follow(const _XEvent& event);

    X11Connections& connections_;
    Subscription changes_;
    HandlerList<int> changeHandlers_;
    bool stale_ = true;
    ModifierMap modifiers_;
    // The first-level keysym of each keycode from minKeyCode_ on.
    std::vector<std::uint32_t> keysyms_;
    unsigned minKeyCode_ = 0;
    bool following_ = false;
    Subscription keyEvents_;
    std::set<unsigned> followed_;
};

} // namespace kavo
