/*
 * Routes a recognised gesture to what it does. handle drops the gesture while an action is
 * running, while one of the program's own modal windows or sheets is up, when the store is
 * disabled or when the front app is ignored; otherwise it reads the held letter keys, but only for
 * rules that need them, and asks the store's motion settings for a resolution. run either presses
 * a shortcut or, for an app, hides it on a repeat or opens it. Each of those paths sets busy_, and
 * the guarded callback from the sender or opener clears it. repeatState_ and repeatScreen_ carry
 * what was last opened from one gesture to the next.
 */
#include "trakko/ActionRouter.h"

#include "core/AppLanguage.h"
#include "core/GestureRule.h"
#include "platform/InstalledApps.h"
#include "platform/KeyState.h"
#include "platform/MainQueue.h"
#include "platform/OwnWindows.h"
#include "platform/Workspace.h"
#include "service/PlatformWording.h"
#include "trakko/ApplicationOpener.h"
#include "trakko/KeyShortcutSender.h"
#include "trakko/Keyboard.h"
#include "trakko/TrakkoStore.h"
#include "trakko/WindowPlacement.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace kavo {

namespace {

// Fallback name for when neither the running app, its desktop entry nor a URL gives one.
std::string theApp() {
    return L("appen", "the app");
}

} // namespace

ActionRouter::ActionRouter(Services services)
    : services_(std::move(services)) {}

void ActionRouter::show(const std::optional<std::string>& title, const AppIcon& icon,
                        std::optional<FeedbackVisibility> visibility) const {
    // With no feedback set, nothing is shown.
    if (feedback) feedback(title, icon, visibility);
}

void ActionRouter::log(const std::string& line) const {
    if (services_.log) services_.log(line);
}

void ActionRouter::handle(Gesture gesture, ModifierFlags flags) {
    if (busy_) return;
    // Gestures made while the program's own modal window or sheet is open are dropped.
    if (services_.ownWindows.hasModalWindow() || services_.ownWindows.hasSheet()) return;
    const auto front = services_.workspace.frontmostBundleID();
    const TrakkoStore& store = services_.store;
    if (!store.enabled()) return;
    const auto& ignored = store.ignoredBundleIDs();
    // With no front app known, nothing counts as ignored.
    if (front && std::find(ignored.begin(), ignored.end(), *front) != ignored.end()) return;

    // Only the modifier bits inside the mask are compared; any other bits in flags are dropped.
    const ModifierFlags held = flags & Modifier::mask;
    // Collects the key codes of rules that match this gesture, have exactly these modifiers and
    // need a letter. The key state is read only when at least one such rule exists.
    std::vector<KeyCode> letters;
    for (const GestureRule& rule : store.motion.shortcuts)
        if (rule.matches(gesture) && rule.effectiveFlags() == held && rule.keyCode)
            letters.push_back(*rule.keyCode);
    std::set<KeyCode> heldKeys;
    if (!letters.empty()) {
        // When keys cannot be read, the router shows why and stops rather than resolving the
        // gesture without its letters.
        if (!services_.keyState.canReadKeys()) {
            show(L(PlatformWording::letterShortcutsNeedX11,
                   PlatformWording::letterShortcutsNeedX11English));
            return;
        }
        for (const KeyCode key : letters)
            if (services_.keyState.isDown(key)) heldKeys.insert(key);
    }

    const auto resolution =
        store.motion.resolution(gesture, held, heldKeys, store.enabled(), false);
    if (resolution) run(resolution->action, resolution->gesture);
}

void ActionRouter::run(const GestureAction& action, std::optional<Gesture> gesture) {
    if (busy_) return;
    if (beforeAction) beforeAction();
    if (action.kind == GestureAction::Kind::shortcut) {
        pressShortcut(action);
        return;
    }
    // An app action with no bundle ID does nothing, although beforeAction has already run.
    if (!action.bundleID) return;

    const auto running = services_.workspace.runningApp(*action.bundleID);
    const double now = services_.queue.uptime();
    // The pointer's screen is used only when the store asks to move apps there; otherwise screen
    // is nullopt on both sides of the comparison.
    const std::optional<Rect> screen =
        services_.store.moveToPointerScreen() ? services_.placement.pointerScreen() : std::nullopt;
    // A repeat made with the pointer on another display opens there instead.
    const bool sameScreen = repeatScreen_ == screen;
    // A hide needs all of these: the same screen as last time, a gesture (not a direct run), a
    // running app, and the repeat state agreeing under the hideOnRepeat setting.
    if (sameScreen && gesture && running &&
        repeatState_.shouldHide(*gesture, action, now, services_.store.motion.hideOnRepeat)) {
        busy_ = true;
        // An app that is already hidden is opened by the repeat instead of being hidden again.
        if (services_.workspace.isHidden(*running)) {
            openApp(action, gesture, running, screen);
            return;
        }
        repeatState_.reset(); // a third time opens it again
        hideApp(*running);
        return;
    }
    busy_ = true;
    openApp(action, gesture, running, screen);
}

void ActionRouter::pressShortcut(const GestureAction& action) {
    // A shortcut never takes part in repeat-to-hide and ends a pending one.
    repeatState_.reset();
    // A missing or invalid shortcut returns without setting busy_, after the repeat state has
    // already been reset.
    if (!action.shortcut || !action.shortcut->isValid()) return;
    busy_ = true;
    const KeyShortcut shortcut = *action.shortcut;
    // The guarded callback is dropped if the router has gone. It clears busy_ and shows either the
    // failure or the shortcut's title.
    services_.sender.send(
        shortcut, lifetime_.guard([this, shortcut](std::optional<std::string> error) {
            busy_ = false;
            show(error ? L("Genvejen blev ikke trykket", "The shortcut was not pressed")
                       : L("Trykkede ", "Pressed ") + services_.keyboard.title(shortcut));
        }));
}

void ActionRouter::hideApp(const RunningApp& app) {
    // The icon comes from the desktop entry at the running app's URL, and is empty when there is
    // none.
    const AppIcon icon = [&] {
        const auto installed = services_.installed.appAt(app.url);
        return installed ? installed->icon : AppIcon{};
    }();
    services_.opener.hide(app, lifetime_.guard([this, app, icon](bool hidden) {
        busy_ = false;
        show(app.name.empty() ? theApp() : app.name, icon,
             hidden ? FeedbackVisibility::hidden : FeedbackVisibility::shown);
        // A failed hide is shown with the shown visibility and also logged.
        if (!hidden)
            log("Trakko kunne ikke skjule " + (app.name.empty() ? app.bundleID : app.name));
    }));
}

void ActionRouter::openApp(const GestureAction& action, std::optional<Gesture> gesture,
                           const std::optional<RunningApp>& running, std::optional<Rect> screen) {
    const std::string& bundleID = *action.bundleID;
    // The running app's URL is preferred; otherwise the workspace looks one up from the bundle ID.
    std::optional<std::string> url;
    if (running && !running->url.empty())
        url = running->url;
    else
        url = services_.workspace.urlForBundleID(bundleID);
    const auto installed = url ? services_.installed.appAt(*url) : std::nullopt;

    // Name order: running name, then installed name, then the URL's stem. For example,
    // "/usr/share/applications/a.desktop" with no names gives "a". Failing all of those, the
    // fallback is used.
    std::string name;
    if (running && !running->name.empty())
        name = running->name;
    else if (installed && !installed->name.empty())
        name = installed->name;
    else if (url)
        name = std::filesystem::path(*url).stem().string();
    else
        name = theApp();
    const AppIcon icon = installed ? installed->icon : AppIcon{};

    // Shown at once: starting an app takes a moment.
    show(name, icon, FeedbackVisibility::shown);
    services_.opener.open(bundleID, lifetime_.guard([this, action, gesture, screen, name,
                                                     icon](std::optional<RunningApp> app,
                                                           std::optional<WorkspaceError> error) {
        busy_ = false;
        // On error the repeat state is reset so no hide is pending, the toast is taken away, and
        // the error is logged.
        if (error) {
            repeatState_.reset();
            show(std::nullopt);
            log("Trakko kunne ikke vise " + name + ": " + error->localizedDescription);
            return;
        }
        // With neither an app nor an error, only busy_ is cleared and the toast shown at the start
        // stays.
        if (!app) return;
        if (screen) services_.placement.move(*app, *screen);
        // The screen is remembered so the next repeat can tell whether the pointer has moved to
        // another display.
        repeatScreen_ = screen;
        // The three seconds of a repeat count from here, once it is open.
        if (gesture)
            repeatState_.opened(*gesture, action, services_.queue.uptime());
        else
            repeatState_.reset();
        show(app->name.empty() ? name : app->name, icon, FeedbackVisibility::shown);
    }));
}

} // namespace kavo
