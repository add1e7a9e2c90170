#pragma once

#include "core/Gesture.h"
#include "core/GestureAction.h"

#include <limits>
#include <optional>

namespace kavo {

// The last app a gesture opened, so that repeating the same gesture soon
// after hides the app again.
struct RepeatActionState {
    // How long after opening a repeat still hides, in seconds.
    static constexpr double window = 3.0;

    std::optional<Gesture> gesture{};
    std::optional<GestureAction> action{};
    double time = -std::numeric_limits<double>::infinity(); // system uptime, seconds

    // True when hiding is switched on and the same gesture with the same app
    // action comes again no more than three seconds after the opening.
    bool shouldHide(Gesture gesture, const GestureAction& action, double time, bool enabled) const;
    void opened(Gesture gesture, const GestureAction& action, double time);
    void reset();

    friend bool operator==(const RepeatActionState&, const RepeatActionState&) = default;
};

} // namespace kavo
