/*
 * Remembers the last app a gesture opened, so that a quick repeat can hide it. opened records the
 * gesture, shouldHide compares a later one against it, and reset forgets it.
 */
#include "core/RepeatActionState.h"

namespace kavo {

bool RepeatActionState::shouldHide(Gesture gesture, const GestureAction& action, double time,
                                   bool enabled) const {
    // With an opening at 10.0, a repeat at 13.0 hides and one at 13.1 does not; a time earlier
    // than the recorded one never hides.
    return enabled && action.kind == GestureAction::Kind::app && this->gesture == gesture &&
           this->action == action && this->time <= time && time - this->time <= window;
}

void RepeatActionState::opened(Gesture gesture, const GestureAction& action, double time) {
    this->gesture = gesture;
    this->action = action;
    this->time = time;
}

void RepeatActionState::reset() { *this = RepeatActionState{}; }

} // namespace kavo
