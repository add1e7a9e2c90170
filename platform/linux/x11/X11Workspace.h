#pragma once

#include "platform/Lifetime.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "platform/linux/x11/WindowAppResolver.h"
#include "platform/linux/x11/X11Properties.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavo {

class GioDesktopApps;
class MainQueue;
struct X11Connections;

// The running applications of an EWMH desktop. An app runs while a window
// in _NET_CLIENT_LIST resolves to its desktop id (resolveWindowApp over the
// window's properties, its process's launch record and GIO's desktop
// files); its ordinary windows are the normal (or untyped, not transient)
// ones not kept off the task bar — all of them when it has none of those. It is
// hidden when each of them carries _NET_WM_STATE_HIDDEN (WM_STATE is no
// guide: openbox marks windows on other desktops Iconic).
//
// Requests go to the window manager on the query connection; their outcome
// is watched by reading the properties again every `pollInterval` on the
// main queue, for at most `pollLimit` — after that the completion is
// dropped, as the port allows. Main thread only.
class X11Workspace final : public Workspace {
public:
    static constexpr double pollInterval = 0.05;
    static constexpr double pollLimit = 15.0;

    X11Workspace(X11Connections& connections, MainQueue& queue, GioDesktopApps& apps);
    // Stops watching; completions still due are dropped.
    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    std::optional<RunningApp> runningApp(std::string_view bundleID) const override;
    bool isHidden(const RunningApp& app) const override;
    std::optional<std::string> urlForBundleID(std::string_view bundleID) const override;

    void activate(const RunningApp& app, std::function<void(bool)> completion) override;
    void hide(const RunningApp& app, std::function<void(bool)> completion) override;
    void launch(std::string_view bundleID,
                std::function<void(std::optional<RunningApp>, std::optional<WorkspaceError>)>
                    completion) override;

    // The app's managed windows, bottom to top, and of those the ordinary ones.
    struct AppWindows {
        std::optional<DesktopEntryFacts> entry;
        std::vector<unsigned long> all;
        std::vector<unsigned long> ordinary;
    };
    AppWindows windowsOf(std::string_view bundleID) const;

private:
    // The same against desktop files read once for a whole operation: the
    // polls of one activate, hide or launch would otherwise read them all
    // again every 0.05 s.
    AppWindows windowsOf(std::string_view bundleID,
                         const std::vector<DesktopEntryFacts>& installed) const;
    std::optional<RunningApp> runningApp(std::string_view bundleID,
                                         const std::vector<DesktopEntryFacts>& installed) const;
    WindowAppFacts facts(unsigned long window) const;
    bool isOrdinary(unsigned long window) const;
    bool isHiddenWindow(unsigned long window) const;
    bool allHidden(const AppWindows& windows) const;
    void requestActive(unsigned long window) const;
    // Runs `check` every pollInterval until it returns true or pollLimit.
    void watch(std::function<bool()> check);

    X11Connections& connections_;
    MainQueue& queue_;
    GioDesktopApps& apps_;
    mutable X11Properties properties_;
    std::string host_;
    std::vector<Timer> watches_;
    Lifetime lifetime_;
};

} // namespace kavo
