#pragma once

#include "platform/KeyStroke.h"

namespace kavo {

// Posts key strokes into the session as if typed. Every posted key is
// remembered, so that KeyEvents marks the events it causes as postedByUs.
// Main thread only.
class KeyPoster {
public:
    virtual ~KeyPoster() = default;

    // Whether posting works in this session at all.
    virtual bool isTrusted() const = 0;
    // Whether the key and each of its modifiers exist on this keyboard.
    virtual bool canPost(const KeyStroke& stroke) const = 0;
    // Modifiers down, key down, key up, modifiers up, in that order.
    virtual void post(const KeyStroke& stroke) = 0;
};

} // namespace kavo
