#pragma once

#include "platform/HandlerList.h"
#include "platform/KeyboardLayout.h"
#include "platform/Subscription.h"

#include <map>

namespace kavo {

struct X11Connections;
class X11Keymap;

// What the keys type on the core keyboard's layout, from xkbcommon over the
// query connection. Read once per keymap and layout group: rebuilt after
// X11Keymap hears of a new keymap (setxkbmap, another keyboard) or the event
// connection hears the group switch.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    XkbKeyboardLayout(X11Connections& connections, X11Keymap& keymap);
    XkbKeyboardLayout(const XkbKeyboardLayout&) = delete;
    XkbKeyboardLayout& operator=(const XkbKeyboardLayout&) = delete;

    // The first level of the active group; when that group types no ASCII
    // letter (Cyrillic, Greek), of the first group that does, as shortcuts
    // are named by their Latin letters.
    std::optional<std::string> character(KeyCode key) const override;
    Subscription onChange(std::function<void()> handler) override;

private:
    void changed();
    void rebuild() const;

    X11Connections& connections_;
    Subscription keymapChanges_;
    Subscription groupChanges_;
    HandlerList<int> handlers_;
    mutable bool stale_ = true;
    mutable bool extensionReady_ = false;
    mutable std::map<KeyCode, std::string> characters_;
};

} // namespace kavo
