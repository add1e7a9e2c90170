#pragma once

#include "core/Gesture.h"
#include "platform/Lifetime.h"
#include "platform/Subscription.h"
#include "trakko/ActionRouter.h"
#include "trakko/AppCatalog.h"
#include "trakko/ApplicationOpener.h"
#include "trakko/CursorGlow.h"
#include "trakko/GestureFeedback.h"
#include "trakko/KeyShortcutSender.h"
#include "trakko/Keyboard.h"
#include "trakko/ShakeMonitor.h"
#include "trakko/TrakkoPorts.h"
#include "trakko/TrakkoStore.h"
#include "trakko/UpdateController.h"
#include "trakko/WindowPlacement.h"

#include <functional>
#include <vector>

namespace kavo {

// The gesture feature as one object: owns the store, the catalog, the
// pointer monitor, the router, the toast, the glow and the update check;
// pushes the settings
// into the monitor whenever they change; holds recognition while one of our
// dialogs is open or an ignored app is in front; shuts it all down on quit.
// Main thread only.
class TrakkoController {
public:
    explicit TrakkoController(TrakkoPorts ports);
    // Stops watching; the owner calls shutdown() first on a normal quit.
    ~TrakkoController();
    TrakkoController(const TrakkoController&) = delete;
    TrakkoController& operator=(const TrakkoController&) = delete;

    // Set by the owner: called after every settings application.
    std::function<void()> onChange;
    // Set by the owner: called just before the router runs an action.
    std::function<void()> beforeAction;

    TrakkoStore& store() { return store_; }
    AppCatalog& catalog() { return catalog_; }
    const ShakeMonitor& monitor() const { return monitor_; }
    const CursorGlow& glow() const { return glow_; }
    const ActionRouter& router() const { return router_; }
    bool ignoredFront() const { return ignoredFront_; }
    // The update check, for the settings and the dashboard: they check with
    // it, read `checking` when onChange says something changed (a check
    // that starts or ends is a change), and leave out the check when it is
    // not available.
    UpdateController& updates() { return updates_; }
    // Whether held letter keys can be read, for the settings' rule notes.
    const KeyState& keyState() const { return ports_.keyState; }

    // For the settings: runs a gesture's action as if it was made with no
    // keys held, and shows the glow for two seconds.
    void testGesture(Gesture gesture);
    void previewGlow();

    // Stops the monitor, takes the glow and the toast away and ends the
    // desktop watches.
    void shutdown();

private:
    void wire();
    void applySettings();
    bool shouldRecognize() const;
    void progressed(int progress, bool recognised);
    bool isIgnored(const std::optional<std::string>& bundleID) const;

    TrakkoPorts ports_;
    ApplicationOpener opener_;
    Keyboard keyboard_;
    KeyShortcutSender sender_;
    WindowPlacement placement_;
    AppCatalog catalog_;
    ShakeMonitor monitor_;
    CursorGlow glow_;
    GestureFeedback feedback_;
    UpdateController updates_;
    TrakkoStore store_;
    ActionRouter router_;
    std::vector<Subscription> observers_;
    bool ignoredFront_ = false;
    Lifetime lifetime_;
};

} // namespace kavo
