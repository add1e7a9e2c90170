/*
 * Maps the two feature switches onto the icon's bars and star, and a Danish tooltip naming each
 * feature's state.
 */
#include "app/StatusState.h"

namespace kavo {

StatusState StatusState::of(bool dictationEnabled, bool gesturesEnabled) {
    return {
        .active = dictationEnabled,
        .star = gesturesEnabled,
        .tooltip = std::string("kavo flow · Voice ") + (dictationEnabled ? "aktiv" : "på pause") +
                   " · Redar " + (gesturesEnabled ? "aktiv" : "slået fra"),
    };
}

} // namespace kavo
