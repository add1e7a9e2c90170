#pragma once

#include "platform/PointerEvent.h"

#include <optional>
#include <span>

namespace kavo {

// Which pointer event a raw XInput 2 event stands for. Pure, so the cases
// XTest cannot make (a smooth-scrolling wheel) are tested all the same.
struct XiRawEventKind {
    // A raw motion, by the valuators it moved (XI2 mask bytes): x or y make
    // a move; only other axes (a smooth-scrolling wheel's) make a scroll.
    static PointerEvent::Kind ofMotion(std::span<const unsigned char> valuatorMask);
    // A raw button press: buttons 4-7 are the wheel's, up, down, left and
    // right. Nothing for a press the server emulates for a smooth-scrolling
    // wheel, whose motion has already counted.
    static std::optional<PointerEvent::Kind> ofButtonPress(int button, bool emulated);
};

} // namespace kavo
