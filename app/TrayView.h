#pragma once

#include "app/StatusState.h"

namespace kavo {

// The tray icon as the status controller sees it.
class TrayView {
public:
    virtual ~TrayView() = default;

    // Draws the icon and sets the tooltip and accessible name for `state`.
    virtual void show(const StatusState& state) = 0;
};

} // namespace kavo
