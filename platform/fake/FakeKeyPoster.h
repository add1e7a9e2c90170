#pragma once

#include "platform/KeyPoster.h"

#include <vector>

namespace kavo {

// Remembers the strokes it was asked to post.
class FakeKeyPoster final : public KeyPoster {
public:
    bool trusted = true;
    bool postable = true;
    std::vector<KeyStroke> posted;

    bool isTrusted() const override { return trusted; }
    bool canPost(const KeyStroke&) const override { return postable; }
    void post(const KeyStroke& stroke) override { posted.push_back(stroke); }
};

} // namespace kavo
