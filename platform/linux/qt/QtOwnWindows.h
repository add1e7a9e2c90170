#pragma once

#include "platform/OwnWindows.h"

namespace kavo {

// OwnWindows over the application's top-level QWindows, widgets and
// frameless tool windows such as the capsule alike. A window counts with
// its window manager frame, as a click on the title bar is aimed at us too.
// Needs a QGuiApplication.
class QtOwnWindows final : public OwnWindows {
public:
    bool contains(Point location) const override;
};

} // namespace kavo
