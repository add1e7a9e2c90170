#include "platform/linux/x11/XiRawEventKind.h"

#include <cstddef>

namespace kavo {

namespace {

bool isSet(std::span<const unsigned char> mask, std::size_t valuator) {
    return valuator / 8 < mask.size() && (mask[valuator / 8] & (1u << (valuator % 8)));
}

} // namespace

PointerEvent::Kind XiRawEventKind::ofMotion(std::span<const unsigned char> valuatorMask) {
    if (isSet(valuatorMask, 0) || isSet(valuatorMask, 1)) return PointerEvent::Kind::moved;
    for (std::size_t i = 2; i < valuatorMask.size() * 8; ++i)
        if (isSet(valuatorMask, i)) return PointerEvent::Kind::scroll;
    // No axis at all says nothing either way; a move is the harmless read.
    return PointerEvent::Kind::moved;
}

std::optional<PointerEvent::Kind> XiRawEventKind::ofButtonPress(int button, bool emulated) {
    if (emulated) return std::nullopt;
    if (button >= 4 && button <= 7) return PointerEvent::Kind::scroll;
    return PointerEvent::Kind::button;
}

} // namespace kavo
