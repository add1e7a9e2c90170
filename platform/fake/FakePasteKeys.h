#pragma once

#include "platform/PasteKeys.h"

namespace kavo {

// The Linux paste chords (Ctrl+V, Ctrl+Shift+V, Shift+Insert) on fixed key
// codes; whether one is held is up to the test.
class FakePasteKeys final : public PasteKeys {
public:
    static constexpr KeyCode v = 9;
    static constexpr KeyCode insert = 114;

    bool held = false;

    KeyStroke stroke(PasteStyle style) const override;
    bool isPaste(const KeyEvent& event) const override;
    bool isPasteHeld() const override { return held; }
    std::string title() const override { return "Ctrl+V"; }
};

} // namespace kavo
