#include "platform/linux/x11/XkbKeyboardLayout.h"

#include "platform/KeyCodeTable.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <array>
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace kavo {

namespace {

struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// The keysym on the first level of `layout`, which wraps around for keys
// with fewer groups, as the server wraps it.
xkb_keysym_t firstLevel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout) {
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
    if (layouts == 0) return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, key, layout % layouts, 0, &syms) != 1)
        return XKB_KEY_NoSymbol;
    return syms[0];
}

bool typesAsciiLetter(xkb_keymap* keymap, xkb_layout_index_t layout) {
    for (KeyCode key = 0; key <= 50; ++key) {
        const auto xKey = KeyCodeTable::xKeyCode(key);
        if (!xKey) continue;
        const xkb_keysym_t sym = firstLevel(keymap, *xKey, layout);
        if ((sym >= XKB_KEY_a && sym <= XKB_KEY_z) || (sym >= XKB_KEY_A && sym <= XKB_KEY_Z))
            return true;
    }
    return false;
}

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout(X11Connections& connections, X11Keymap& keymap)
    : connections_(connections) {
    keymapChanges_ = keymap.onChange([this] { changed(); });
    X11Connection& events = connections_.events;
    const int xkbBase = events.xkbEventBase();
    if (!events.isOpen() || xkbBase < 0) return;
    XkbSelectEventDetails(events.display(), XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                          XkbGroupStateMask);
    XFlush(events.display());
    groupChanges_ = events.onEvent([this, xkbBase](XEvent& event) {
        if (event.type != xkbBase) return;
        const auto& xkb = reinterpret_cast<XkbEvent&>(event);
        if (xkb.any.xkb_type == XkbStateNotify && (xkb.state.changed & XkbGroupStateMask))
            changed();
    });
}

std::optional<std::string> XkbKeyboardLayout::character(KeyCode key) const {
    if (stale_) rebuild();
    auto it = characters_.find(key);
    if (it == characters_.end()) return std::nullopt;
    return it->second;
}

Subscription XkbKeyboardLayout::onChange(std::function<void()> handler) {
    return handlers_.add([handler = std::move(handler)](int) { handler(); });
}

void XkbKeyboardLayout::changed() {
    stale_ = true;
    handlers_.emit(0);
}

void XkbKeyboardLayout::rebuild() const {
    characters_.clear();
    X11Connection& queries = connections_.queries;
    if (!queries.isOpen()) return;
    stale_ = false;
    xcb_connection_t* xcb = XGetXCBConnection(queries.display());
    if (!extensionReady_) {
        extensionReady_ = xkb_x11_setup_xkb_extension(xcb, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                                      XKB_X11_MIN_MINOR_XKB_VERSION,
                                                      XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr,
                                                      nullptr, nullptr, nullptr) == 1;
        if (!extensionReady_) return;
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(xcb);
    if (device < 0) return;
    std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) return;
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(
        xkb_x11_keymap_new_from_device(context.get(), xcb, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return;
    std::unique_ptr<xkb_state, StateDeleter> state(
        xkb_x11_state_new_from_device(keymap.get(), xcb, device));
    if (!state) return;

    xkb_layout_index_t layout = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    if (!typesAsciiLetter(keymap.get(), layout)) {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap.get());
        for (xkb_layout_index_t other = 0; other < layouts; ++other) {
            if (typesAsciiLetter(keymap.get(), other)) {
                layout = other;
                break;
            }
        }
    }

    for (const KeyCodeTable::Row& row : KeyCodeTable::rows) {
        const xkb_keysym_t sym =
            firstLevel(keymap.get(), row.evdev + KeyCodeTable::xOffset, layout);
        if (sym == XKB_KEY_NoSymbol) continue;
        // Dead keys and function keys have no character: the length is 0.
        std::array<char, 8> text{};
        const int length = xkb_keysym_to_utf8(sym, text.data(), text.size());
        if (length > 1) characters_.emplace(row.key, std::string(text.data()));
    }
}

} // namespace kavo
