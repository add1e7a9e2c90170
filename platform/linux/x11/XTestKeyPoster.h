#pragma once

#include "platform/KeyPoster.h"

#include <optional>
#include <vector>

namespace kavo {

struct X11Connections;
class KeyPostLedger;

// Posts strokes with XTest on the query connection. The modifiers are the
// left-hand keys of the four bits. A stroke goes out in one flush, so it is
// never split across passes of the loop and no modifier stays down.
class XTestKeyPoster final : public KeyPoster {
public:
    XTestKeyPoster(X11Connections& connections, KeyPostLedger& ledger);

    bool isTrusted() const override;
    bool canPost(const KeyStroke& stroke) const override;
    void post(const KeyStroke& stroke) override;

private:
    // The X keycodes of the stroke's modifiers, then of its key; nothing
    // when one of them has none.
    std::optional<std::vector<unsigned>> keysOf(const KeyStroke& stroke) const;

    X11Connections& connections_;
    KeyPostLedger& ledger_;
};

} // namespace kavo
