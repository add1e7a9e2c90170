#pragma once

#include "platform/KeyEvents.h"
#include "platform/HandlerList.h"
#include "platform/linux/x11/ServerClock.h"

#include <set>

union _XEvent;

namespace kavo {

struct X11Connections;
class X11Keymap;
class KeyPostLedger;

// Every key of the session, from XInput 2 raw key events on the root window:
// they arrive whichever window has the focus or holds a grab, ours too.
//
// The modifier bits of an event come from the keys this adapter has seen go
// down and not up, never from the server's state when the event is read:
// by then that state already includes the events queued behind it. Raw
// events carry no repeats, and a release of a key that is not down (xdotool
// sends two) is dropped. Events are delivered from
// X11Connection::dispatchPending() on the event connection.
class XiKeyEvents final : public KeyEvents {
public:
    XiKeyEvents(X11Connections& connections, X11Keymap& keymap, KeyPostLedger& ledger);
    XiKeyEvents(const XiKeyEvents&) = delete;
    XiKeyEvents& operator=(const XiKeyEvents&) = delete;

    bool isAvailable() const override;
    Subscription watch(std::function<void(const KeyEvent&)> handler) override;

private:
    void handle(_XEvent& event);
    void keyPressed(unsigned xKeyCode, double timestamp);
    void keyReleased(unsigned xKeyCode, double timestamp);

    X11Connections& connections_;
    X11Keymap& keymap_;
    KeyPostLedger& ledger_;
    std::set<unsigned> pressed_;
    ServerClock clock_;
    HandlerList<const KeyEvent&> watchers_;
    Subscription events_;
};

} // namespace kavo
