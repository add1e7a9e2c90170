#pragma once

#include "platform/OwnWindows.h"

#include <functional>

namespace kavo {

// OwnWindows over the application's top-level QWindows, widgets and
// frameless tool windows such as the capsule alike. A window counts with
// its window manager frame, as a click on the title bar is aimed at us too.
// Modal dialogs are the visible application-modal windows, sheets the
// visible window-modal ones. The recording capsule is a widget of the
// dictation side; the wiring says how to tell whether it shows.
// Needs a QGuiApplication.
class QtOwnWindows final : public OwnWindows {
public:
    explicit QtOwnWindows(std::function<bool()> recordingPanelVisible = {});

    bool contains(Point location) const override;
    bool hasModalWindow() const override;
    bool hasSheet() const override;
    bool recordingPanelVisible() const override;

private:
    std::function<bool()> recordingPanelVisible_;
};

} // namespace kavo
