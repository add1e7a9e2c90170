#include "trakko/ApplicationOpener.h"

#include "core/AppLanguage.h"
#include "platform/MainQueue.h"
#include "platform/Timer.h"

#include <memory>
#include <utility>

namespace kavo {

namespace {

// One completion that can be called from several places — the desktop's
// reply, a deadline — and runs for the first of them only. The deadline is
// cancelled then, so the queue holds nothing once the operation is over.
template <class... Args> class Once {
public:
    explicit Once(std::function<void(Args...)> completion)
        : completion_(std::move(completion)) {}

    bool done() const { return done_; }
    void setDeadline(Timer deadline) { deadline_ = std::move(deadline); }

    void finish(Args... args) {
        if (done_) return;
        done_ = true;
        deadline_.cancel();
        auto completion = std::move(completion_);
        if (completion) completion(std::move(args)...);
    }

private:
    std::function<void(Args...)> completion_;
    Timer deadline_;
    bool done_ = false;
};

using OpenOnce = Once<std::optional<RunningApp>, std::optional<WorkspaceError>>;

} // namespace

ApplicationOpener::ApplicationOpener(Workspace& workspace, MainQueue& queue,
                                     std::function<void(const std::string&)> log)
    : workspace_(workspace)
    , queue_(queue)
    , log_(std::move(log)) {}

WorkspaceError ApplicationOpener::notInstalledError(std::string_view bundleID) {
    return {"KavoVevu", 1,
            L("Appen er ikke installeret: ", "The app is not installed: ") + std::string(bundleID)};
}

void ApplicationOpener::log(const std::string& line) const {
    if (log_) log_(line);
}

void ApplicationOpener::open(std::string_view bundleID, OpenCompletion completion) {
    if (auto running = workspace_.runningApp(bundleID)) {
        activateRunning(*running, std::move(completion));
        return;
    }
    if (!workspace_.urlForBundleID(bundleID)) {
        const WorkspaceError error = notInstalledError(bundleID);
        log("kavo flow: " + error.localizedDescription);
        if (completion) completion(std::nullopt, error);
        return;
    }
    launch(std::string(bundleID), std::move(completion));
}

void ApplicationOpener::activateRunning(const RunningApp& app, OpenCompletion completion) {
    auto once = std::make_shared<OpenOnce>(std::move(completion));
    // Whatever the desktop answered, report the app as it runs now: gone
    // meanwhile is (none, none), like a launch that showed nothing.
    auto report = [this, once, bundleID = app.bundleID] {
        if (once->done()) return;
        once->finish(workspace_.runningApp(bundleID), std::nullopt);
    };
    once->setDeadline(queue_.after(activateWait, lifetime_.guard(report)));
    workspace_.activate(app, lifetime_.guard([report](bool) { report(); }));
}

void ApplicationOpener::launch(const std::string& bundleID, OpenCompletion completion) {
    auto once = std::make_shared<OpenOnce>(std::move(completion));
    once->setDeadline(queue_.after(
        launchWait, lifetime_.guard([once] { once->finish(std::nullopt, std::nullopt); })));
    workspace_.launch(
        bundleID, lifetime_.guard([this, once, bundleID](std::optional<RunningApp> app,
                                                         std::optional<WorkspaceError> error) {
            if (once->done()) return;
            if (error) {
                log("kavo flow: kunne ikke åbne " + bundleID + ": " + error->localizedDescription);
                once->finish(std::nullopt, std::move(error));
                return;
            }
            // A new window normally has the focus already; some window managers
            // keep it behind the active one, so ask once and do not wait.
            if (app) workspace_.activate(*app, [](bool) {});
            once->finish(std::move(app), std::nullopt);
        }));
}

void ApplicationOpener::hide(const RunningApp& app, std::function<void(bool)> completion) {
    if (workspace_.isHidden(app)) {
        if (completion) completion(true);
        return;
    }
    auto once = std::make_shared<Once<bool>>(std::move(completion));
    once->setDeadline(queue_.after(hideWait, lifetime_.guard([this, once, app] {
        // A confirmation the desktop never sent still counts when the app
        // is hidden by now.
        once->finish(workspace_.isHidden(app));
    })));
    workspace_.hide(app, lifetime_.guard([once](bool hidden) { once->finish(hidden); }));
}

} // namespace kavo
