#include "platform/linux/x11/X11Keymap.h"

#include "platform/linux/x11/X11Connections.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <array>
#include <memory>

namespace kavo {

namespace {

struct XFreeDeleter {
    void operator()(void* data) const { XFree(data); }
};
struct ModifierKeymapDeleter {
    void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};

} // namespace

X11Keymap::X11Keymap(X11Connections& connections)
    : connections_(connections) {
    X11Connection& events = connections_.events;
    if (!events.isOpen()) return;
    const int xkbBase = events.xkbEventBase();
    if (xkbBase >= 0) {
        constexpr unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(events.display(), XkbUseCoreKbd, changes, changes);
        XFlush(events.display());
    }
    // Core MappingNotify arrives unselected; XKB notifications cover the
    // servers that send XKB-aware clients those instead.
    changes_ = events.onEvent([this, xkbBase](XEvent& event) {
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (xkbBase < 0 || event.type != xkbBase) {
            return;
        } else {
            // Other adapters may select further XKB events (state changes)
            // on the same connection; only these two change the keymap.
            const int kind = reinterpret_cast<XkbEvent&>(event).any.xkb_type;
            if (kind != XkbNewKeyboardNotify && kind != XkbMapNotify) return;
        }
        stale_ = true;
        changeHandlers_.emit(0);
    });
}

X11Keymap::~X11Keymap() {
    if (!following_) return;
    keyEvents_.cancel();
    connections_.events.deselectRootXiEvents({XI_RawKeyPress, XI_RawKeyRelease});
}

Subscription X11Keymap::onChange(std::function<void()> handler) {
    return changeHandlers_.add([handler = std::move(handler)](int) { handler(); });
}

const ModifierMap& X11Keymap::modifiers() {
    reloadIfChanged();
    return modifiers_;
}

std::optional<unsigned> X11Keymap::keyCodeFor(std::uint32_t keysym) {
    reloadIfChanged();
    for (std::size_t i = 0; i < keysyms_.size(); ++i)
        if (keysyms_[i] == keysym) return minKeyCode_ + static_cast<unsigned>(i);
    return std::nullopt;
}

std::set<unsigned> X11Keymap::heldKeys() const {
    std::set<unsigned> held;
    if (!connections_.queries.isOpen()) return held;
    std::array<char, 32> bits{};
    XQueryKeymap(connections_.queries.display(), bits.data());
    for (unsigned key = 0; key < bits.size() * 8; ++key)
        if (bits[key / 8] & (1 << (key % 8))) held.insert(key);
    return held;
}

const std::set<unsigned>& X11Keymap::followedHeldKeys() {
    X11Connection& events = connections_.events;
    if (!events.isOpen() || !events.hasXInput()) {
        followed_ = heldKeys();
        return followed_;
    }
    if (!following_) {
        following_ = true;
        keyEvents_ = events.onEvent([this](XEvent& event) { follow(event); });
        events.selectRootXiEvents({XI_RawKeyPress, XI_RawKeyRelease});
        // The selection is in force before the server is asked: a key that
        // changes in between is in the answer and in an event after it,
        // and events replayed in order end in the server's state.
        XSync(events.display(), False);
        followed_ = heldKeys();
    }
    return followed_;
}

void X11Keymap::follow(const XEvent& event) {
    const XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != connections_.events.xiOpcode() ||
        !cookie.data)
        return;
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    const auto key = static_cast<unsigned>(raw->detail);
    if (cookie.evtype == XI_RawKeyPress) followed_.insert(key);
    if (cookie.evtype == XI_RawKeyRelease) followed_.erase(key);
}

void X11Keymap::reloadIfChanged() {
    if (!stale_) return;
    X11Connection& queries = connections_.queries;
    if (!queries.isOpen()) return;
    stale_ = false;
    Display* display = queries.display();

    int minKeyCode = 0, maxKeyCode = 0;
    XDisplayKeycodes(display, &minKeyCode, &maxKeyCode);
    int perKeyCode = 0;
    const int count = maxKeyCode - minKeyCode + 1;
    std::unique_ptr<KeySym, XFreeDeleter> mapping(
        XGetKeyboardMapping(display, static_cast<::KeyCode>(minKeyCode), count, &perKeyCode));
    minKeyCode_ = static_cast<unsigned>(minKeyCode);
    keysyms_.assign(static_cast<std::size_t>(count), NoSymbol);
    if (mapping && perKeyCode > 0)
        for (int i = 0; i < count; ++i)
            keysyms_[static_cast<std::size_t>(i)] =
                static_cast<std::uint32_t>(mapping.get()[i * perKeyCode]);

    std::vector<ModifierKey> keys(keysyms_.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = {minKeyCode_ + static_cast<unsigned>(i), keysyms_[i], 0};
    std::unique_ptr<XModifierKeymap, ModifierKeymapDeleter> map(XGetModifierMapping(display));
    if (map) {
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int slot = 0; slot < map->max_keypermod; ++slot) {
                const unsigned key = map->modifiermap[modifier * map->max_keypermod + slot];
                if (key >= minKeyCode_ && key - minKeyCode_ < keys.size())
                    keys[key - minKeyCode_].modifierBits |= 1u << modifier;
            }
        }
    }
    modifiers_ = ModifierMap(keys);
}

} // namespace kavo
