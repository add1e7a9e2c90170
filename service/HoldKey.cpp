/*
 * Gives each hold key its display title from PlatformWording.
 */
#include "service/HoldKey.h"

#include "service/PlatformWording.h"

namespace kavo {

std::string_view title(HoldKey key) {
    switch (key) {
    case HoldKey::option:
        return PlatformWording::holdKeyOption;
    case HoldKey::rightOption:
        return PlatformWording::holdKeyRightOption;
    case HoldKey::control:
        return PlatformWording::holdKeyControl;
    case HoldKey::rightControl:
        return PlatformWording::holdKeyRightControl;
    }
    // Reached only by a value outside the four enumerators; it yields an empty title.
    return {};
}

} // namespace kavo
