#pragma once

#include "platform/PasteKeys.h"

namespace kavo {

class X11Keymap;

// Ctrl+V, Ctrl+Shift+V and Shift+Insert, with V being the key that types
// "v" on the current layout (position 9 when no key does, as on a Cyrillic
// first layout).
class X11PasteKeys final : public PasteKeys {
public:
    explicit X11PasteKeys(X11Keymap& keymap);

    KeyStroke stroke(PasteStyle style) const override;
    bool isPaste(const KeyEvent& event) const override;
    bool isPasteHeld() const override;
    std::string title() const override { return "Ctrl+V"; }

private:
    KeyCode vKey() const;

    X11Keymap& keymap_;
};

} // namespace kavo
