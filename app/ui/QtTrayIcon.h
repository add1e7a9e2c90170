#pragma once

#include "app/TrayView.h"
#include "platform/Rect.h"

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace kavo {

// The status item in the desktop's system tray (an XEmbed tray or a
// StatusNotifier host). A left click toggles the popover; a right click
// opens a small menu with the same way in, for trays that never pass a left
// click on, plus the preferences and quit.
class QtTrayIcon final : public TrayView {
public:
    struct Actions {
        std::function<void()> toggle;
        std::function<void()> showMenu;
        std::function<void()> preferences;
        std::function<void()> quit;
    };

    explicit QtTrayIcon(Actions actions);
    ~QtTrayIcon() override;

    void show(const StatusState& state) override;

    // Whether the desktop has a tray to show the icon in right now.
    static bool isTrayAvailable();
    // The icon's place on screen in window space (top-left origin) as the
    // tray tells it now; none when the tray gives no usable place.
    std::optional<Rect> geometry() const;
    // Times the icon image was set; the cost to watch.
    int iconUpdates() const { return iconUpdates_; }

private:
    Actions actions_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    int iconUpdates_ = 0;
};

} // namespace kavo
