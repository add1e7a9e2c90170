/*
 * Builds the tray state from the two switches on each call and hands it to the view only when it
 * differs from the last one shown.
 */
#include "app/StatusController.h"

#include "dictation/AppStore.h"

namespace kavo {

StatusController::StatusController(AppStore& store, TrayView& view)
    : store_(store)
    , view_(view) {
    update();
}

void StatusController::update() {
    StatusState state = StatusState::of(store_.isEnabled(), store_.trakko().store().enabled());
    // The first call, from the constructor, always shows, since shown_ starts empty.
    if (shown_ == state) return;
    shown_ = std::move(state);
    view_.show(*shown_);
}

} // namespace kavo
