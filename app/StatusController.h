#pragma once

#include "app/StatusState.h"
#include "app/TrayView.h"

#include <optional>

namespace kavo {

class AppStore;

// Keeps the tray icon in step with the two feature switches. The session
// announces a change ten times a second while it records (seconds, level);
// the icon is redrawn only when what it shows changed, since on a
// StatusNotifier tray every redraw is a bus signal and a repaint of the
// panel.
class StatusController {
public:
    StatusController(AppStore& store, TrayView& view);

    // Called after every change of the session; shows the new state when it
    // differs from the one on screen.
    void update();

    const StatusState& state() const { return *shown_; }

private:
    AppStore& store_;
    TrayView& view_;
    std::optional<StatusState> shown_;
};

} // namespace kavo
