#include "service/HoldKey.h"

namespace kavo {

std::string_view title(HoldKey key) {
    switch (key) {
    case HoldKey::option:
        return "⌥ Option";
    case HoldKey::rightOption:
        return "Højre ⌥ Option";
    case HoldKey::control:
        return "⌃ Control";
    case HoldKey::rightControl:
        return "Højre ⌃ Control";
    }
    return {};
}

} // namespace kavo
