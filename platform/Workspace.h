#pragma once

#include "platform/Subscription.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// An application with at least one window on the desktop. On Linux the
// bundle id is the desktop-file id ("org.gnome.TextEditor"), the name the
// desktop file's Name as it is, the url the desktop file's path. Its icon is
// the desktop file's (InstalledApps::appAt).
struct RunningApp {
    std::string bundleID;
    std::string name; // empty when the app has none
    std::string url;  // empty when unknown
    // An ordinary app with windows of its own on the task bar, not a panel,
    // dock or desktop.
    bool regular = true;

    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

// A failure the desktop reported, in the shape the gesture feature logs and
// shows: where it comes from, a number, and a readable text.
struct WorkspaceError {
    std::string domain;
    int code = 0;
    std::string localizedDescription;

    friend bool operator==(const WorkspaceError&, const WorkspaceError&) = default;
};

// The running applications and the operations that open, raise and hide
// them. Main thread only. An app runs while a window of it is managed by the
// window manager; it is hidden when every ordinary window of it is minimised
// (on X11 hiding an app and minimising its windows are one state).
//
// The three operations are requests to other programs: each completion is
// called at most once, on the main thread and never from inside the call,
// and may never come at all (a window manager that ignores the request, an
// app that starts without showing a window). Callers bound their wait.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The running app with this id, if any.
    virtual std::optional<RunningApp> runningApp(std::string_view bundleID) const = 0;
    // Every running app whose windows resolve to a desktop id, in the order
    // their first windows were mapped.
    virtual std::vector<RunningApp> runningApps() const = 0;
    // The id of the app whose window has the focus; none when no window has
    // it or the window belongs to no known app.
    virtual std::optional<std::string> frontmostBundleID() const = 0;
    // Called on the main thread whenever another window becomes the active
    // one, with the id of its app as frontmostBundleID() would give it.
    virtual Subscription
    onActivation(std::function<void(const std::optional<std::string>& bundleID)> handler) = 0;
    // Whether every ordinary window of the app is minimised. An app that no
    // longer runs is not hidden.
    virtual bool isHidden(const RunningApp& app) const = 0;
    // The desktop file of an installed app that can be started; none when
    // the id is unknown or its program is missing.
    virtual std::optional<std::string> urlForBundleID(std::string_view bundleID) const = 0;

    // Brings the app's windows back from minimised and gives the top-most
    // the focus. true once it is active, false when the app went away.
    virtual void activate(const RunningApp& app, std::function<void(bool active)> completion) = 0;
    // Minimises every ordinary window of the app. true once all are hidden,
    // false when the app went away.
    virtual void hide(const RunningApp& app, std::function<void(bool hidden)> completion) = 0;
    // Starts the installed app, never a second instance of a running one.
    // Reports the app once a window of it is managed, or the launcher's
    // refusal as an error.
    virtual void
    launch(std::string_view bundleID,
           std::function<void(std::optional<RunningApp>, std::optional<WorkspaceError>)>
               completion) = 0;
};

} // namespace kavo
