#pragma once

#include "core/Gesture.h"
#include "core/GestureAction.h"
#include "core/MotionSettings.h"
#include "platform/DefaultsDomain.h"
#include "platform/InstalledApps.h"
#include "platform/LoginItems.h"
#include "trakko/GlowColor.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// Every setting of the gesture feature, held in memory and in its own
// defaults domain. Creation takes over the earlier application's settings
// once, registers the defaults, reads everything back and brings older
// gesture settings to the current form. Each change is written at once and
// announced through onChange. Main thread only.
class TrakkoStore {
public:
    // The domain this store lives in.
    static constexpr std::string_view suiteName = "dk.quorrel.kavovoice.trakko";
    // The earlier gesture application's domain, opened by the caller.
    static constexpr std::string_view earlierSuiteName = "dk.quorrel.nolvai";

    // Where the bytes of settings this version cannot read are kept (the
    // first such copy only), so a downgrade does not lose them for good.
    static constexpr std::string_view unreadableMotionKey = "motionSettingsV3.unreadable";

    // Shown when the stored colour is empty or cannot be read.
    static constexpr GlowColor fallbackGlowColor{1.0, 122.0 / 255.0, 26.0 / 255.0, 1.0};

    TrakkoStore(DefaultsDomain& defaults, DefaultsDomain& earlier, const InstalledApps& apps,
                LoginItems& loginItems);
    TrakkoStore(const TrakkoStore&) = delete;
    TrakkoStore& operator=(const TrakkoStore&) = delete;

    // Called after every change.
    std::function<void()> onChange;

    // Edited in place by the settings window, which calls saveMotion() after.
    MotionSettings motion;

    // No earlier start had completed when this store was created.
    bool firstLaunch() const { return firstLaunch_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // 0...2.
    int sensitivity() const { return sensitivity_; }
    // Clamped to 0...2.
    void setSensitivity(int sensitivity);
    bool moveToPointerScreen() const { return moveToPointerScreen_; }
    void setMoveToPointerScreen(bool move);
    bool glowEnabled() const { return glowEnabled_; }
    void setGlowEnabled(bool enabled);
    const std::vector<std::string>& ignoredBundleIDs() const { return ignoredBundleIDs_; }
    void setIgnoredBundleIDs(std::vector<std::string> ids);

    // Six hexadecimal digits, no '#'.
    const std::string& glowHex() const { return glowHex_; }
    void setGlowHex(std::string hex);
    // glowHex as an opaque colour; fallbackGlowColor when it cannot be read.
    GlowColor glowColor() const;
    // Each component rounded to 0...255 (out-of-range components clamped);
    // nothing happens when a component is not finite. Alpha is not kept.
    void setGlowColor(const GlowColor& color);

    // Writes motion. A value that cannot be encoded writes nothing.
    void saveMotion();
    // Writes motion and announces it, so the running feature takes the
    // edit up at once.
    void commitMotion();
    // Changes the first binding of `gesture`: its action, then its switch,
    // each saved and announced on its own. No binding, no change.
    void setBinding(Gesture gesture, std::optional<GestureAction> action,
                    std::optional<bool> enabled);

    // Whether the program is registered to start with the session.
    bool launchAtLogin() const;
    // The desktop's own word on it.
    LoginItems::Status launchAtLoginStatus() const;
    // Registers or unregisters as needed; the desktop's error is thrown as
    // is, and nothing is announced then.
    void setLaunchAtLogin(bool on);

    // The id of the app called `name`, else `preferred` when installed.
    static std::optional<std::string> installedDefaultID(const InstalledApps& apps,
                                                         std::string_view name,
                                                         std::string_view preferred);
    // The app the circle opens in new settings: the first installed of the
    // common desktops' text editors, else the desktop's default app for
    // plain text unless it runs in a terminal, else none.
    static std::optional<std::string> defaultNotesApp(const InstalledApps& apps);

private:
    void notify();
    // motion from the stored settings; false when there are none to read.
    bool loadStoredMotion();

    DefaultsDomain& defaults_;
    LoginItems& loginItems_;
    bool firstLaunch_ = false;
    bool enabled_ = true;
    int sensitivity_ = 1;
    bool moveToPointerScreen_ = true;
    bool glowEnabled_ = true;
    std::string glowHex_;
    std::vector<std::string> ignoredBundleIDs_;
};

} // namespace kavo
