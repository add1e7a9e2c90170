/*
 * Assembles the gesture feature from the ports and keeps its parts in step. Members are built in
 * declaration order, so ports_ is filled before anything takes a reference into it, and router_
 * comes after every service it is handed. wire() hooks the callbacks, and applySettings() pushes
 * the stored settings into the glow and the monitor. Every later store change, system wake or
 * front-app change goes through these same paths.
 */
#include "trakko/TrakkoController.h"

#include "core/GestureParameters.h"
#include "platform/Dialogs.h"
#include "platform/OwnWindows.h"
#include "platform/SystemEvents.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <utility>

namespace kavo {

TrakkoController::TrakkoController(TrakkoPorts ports)
    : ports_(std::move(ports))
    , opener_(ports_.workspace, ports_.queue, ports_.log)
    , keyboard_(ports_.layout)
    , sender_(ports_.queue, ports_.keyState, ports_.keyPoster,
              [dialogs = &ports_.dialogs](const KeyShortcutSender::Alert& alert) {
                  dialogs->alert(alert.message, alert.informativeText);
              })
    , placement_(ports_.displays, ports_.windows, ports_.queue)
    , catalog_(ports_.installed, ports_.workspace, ports_.dialogs, ports_.queue, ports_.appFolder)
    , monitor_(ports_.pointer)
    , glow_(ports_.glow, ports_.displays, ports_.desktop, ports_.queue)
    , feedback_(ports_.toast, ports_.displays, ports_.ownWindows, ports_.queue)
    , updates_(UpdateController::Services{ports_.queue, ports_.updateClient, ports_.dialogs,
                                          ports_.desktop, ports_.systemVersion},
               ports_.app)
    , store_(ports_.defaults, ports_.earlierDefaults, ports_.installed, ports_.loginItems)
    , router_(ActionRouter::Services{store_, opener_, sender_, keyboard_, placement_,
                                     ports_.workspace, ports_.installed, ports_.ownWindows,
                                     ports_.keyState, ports_.queue, ports_.log}) {
    wire();
    applySettings();
    catalog_.refresh();
}

// lifetime_ is reset before the subscriptions are dropped, since the callbacks hooked in wire()
// are wrapped by its guard.
TrakkoController::~TrakkoController() {
    lifetime_.reset();
    observers_.clear();
}

void TrakkoController::wire() {
    updates_.onCheckingChanged = lifetime_.guard([this](bool) {
        if (onChange) onChange();
    });
    router_.beforeAction = lifetime_.guard([this] {
        if (beforeAction) beforeAction();
    });
    router_.feedback =
        lifetime_.guard([this](const std::optional<std::string>& title, const AppIcon& icon,
                               std::optional<FeedbackVisibility> visibility) {
            if (title)
                feedback_.show(*title, icon, visibility);
            else
                feedback_.hide();
        });
    monitor_.shouldRecognize = [this] { return shouldRecognize(); };
    // The monitor's callbacks are set here; their results drive the glow and the router.
    monitor_.onProgress = [this](int progress, bool recognised) {
        progressed(progress, recognised);
    };
    monitor_.onGesture = [this](Gesture gesture, ModifierFlags flags) {
        router_.handle(gesture, flags);
    };
    store_.onChange = lifetime_.guard([this] { applySettings(); });

    // A change of front app recomputes ignoredFront_ at once and takes the glow away when the new
    // app is ignored.
    observers_.push_back(ports_.workspace.onActivation(
        lifetime_.guard([this](const std::optional<std::string>& bundleID) {
            ignoredFront_ = isIgnored(bundleID);
            if (ignoredFront_) glow_.hide();
        })));
    observers_.push_back(ports_.system.onWake(lifetime_.guard([this] { applySettings(); })));
}

bool TrakkoController::isIgnored(const std::optional<std::string>& bundleID) const {
    if (!bundleID) return false;
    const auto& ignored = store_.ignoredBundleIDs();
    return std::find(ignored.begin(), ignored.end(), *bundleID) != ignored.end();
}

void TrakkoController::applySettings() {
    // Rereads the front app as well, since the ignored list may just have changed.
    ignoredFront_ = isIgnored(ports_.workspace.frontmostBundleID());
    glow_.setColor(store_.glowColor());
    monitor_.configure(store_.enabled(), GestureParameters::presets.at(store_.sensitivity()),
                       store_.motion.recognizedGestures());
    // The glow is taken away whenever the feature or the glow is switched off.
    if (!store_.enabled() || !store_.glowEnabled()) glow_.hide();
    if (onChange) onChange();
}

bool TrakkoController::shouldRecognize() const {
    if (ports_.ownWindows.hasModalWindow() || ports_.ownWindows.hasSheet()) return false;
    return !ignoredFront_;
}

// Hides the glow on recognition or when the glow is off, and pulses it from progress 1 up. At
// progress 0 it hides the glow unless a preview is running, so a preview started from the settings
// is not cut short by a report of 0.
void TrakkoController::progressed(int progress, bool recognised) {
    if (!store_.glowEnabled() || recognised) {
        glow_.hide();
    } else if (progress >= 1) {
        glow_.pulse();
    } else if (!glow_.isPreviewing()) {
        glow_.hide();
    }
}

void TrakkoController::testGesture(Gesture gesture) {
    // A flags value of 0 stands for no keys held.
    router_.handle(gesture, 0);
}

void TrakkoController::previewGlow() {
    if (store_.glowEnabled()) glow_.preview();
}

void TrakkoController::shutdown() {
    // Configures the monitor off with an empty gesture set, still passing the preset of the stored
    // sensitivity.
    monitor_.configure(false, GestureParameters::presets.at(store_.sensitivity()), {});
    glow_.hide();
    feedback_.hide();
    observers_.clear();
}

} // namespace kavo
