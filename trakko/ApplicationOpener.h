#pragma once

#include "platform/Lifetime.h"
#include "platform/Workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

class MainQueue;

// Opens an application by bundle id, or brings it to the front when it
// already runs, and hides a running one. Every operation calls its
// completion exactly once and within a bounded time, whatever the desktop
// does — a caller that sets a busy flag until then can rely on it being
// cleared. Main thread only.
//
// Destroying the opener drops the completions of operations still under
// way without calling them: its owner, their caller, is going too.
class ApplicationOpener {
public:
    using OpenCompletion =
        std::function<void(std::optional<RunningApp>, std::optional<WorkspaceError>)>;

    // How long a started app has to show a window.
    static constexpr double launchWait = 5.0;
    // How long a running app has to come to the front.
    static constexpr double activateWait = 1.0;
    // How long an app has to be hidden.
    static constexpr double hideWait = 0.6;

    // `log` gets diagnostic lines that are never shown to the user.
    ApplicationOpener(Workspace& workspace, MainQueue& queue,
                      std::function<void(const std::string&)> log = {});
    ApplicationOpener(const ApplicationOpener&) = delete;
    ApplicationOpener& operator=(const ApplicationOpener&) = delete;

    // A running app is activated (its minimised windows come back) and
    // reported once in front, or after activateWait as long as it still
    // runs. An installed app is started and reported when a window of it
    // appears; no window within launchWait reports (none, none). An id that
    // is neither running nor installed fails at once, inside this call, with
    // notInstalledError; a launcher's refusal is passed on as its error.
    void open(std::string_view bundleID, OpenCompletion completion = {});

    // true once the app is hidden: at once when it already is, else when the
    // desktop confirms it or the app is seen hidden at hideWait. false when
    // the app went away or is still visible at hideWait.
    void hide(const RunningApp& app, std::function<void(bool hidden)> completion);

    // Domain "KavoVevu", code 1, "Appen er ikke installeret: <id>" / "The
    // app is not installed: <id>" by the interface language.
    static WorkspaceError notInstalledError(std::string_view bundleID);

private:
    void activateRunning(const RunningApp& app, OpenCompletion completion);
    void launch(const std::string& bundleID, OpenCompletion completion);
    void log(const std::string& line) const;

    Workspace& workspace_;
    MainQueue& queue_;
    std::function<void(const std::string&)> log_;
    Lifetime lifetime_;
};

} // namespace kavo
