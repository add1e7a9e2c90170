#pragma once

#include "platform/HandlerList.h"
#include "platform/Lifetime.h"
#include "platform/Subscription.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "platform/linux/x11/WindowAppResolver.h"
#include "platform/linux/x11/X11Properties.h"

#include <functional>
#include <map>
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
// What a window says about its app is read once per window and kept until
// the client list changes (X reuses the ids of departed clients' windows).
// The client list and the active window are followed through property
// changes of the root window on the event connection.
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
    std::vector<RunningApp> runningApps() const override;
    std::optional<std::string> frontmostBundleID() const override;
    Subscription
    onActivation(std::function<void(const std::optional<std::string>&)> handler) override;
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
    // Of the given managed windows, those of the app, in the given order;
    // asks the server only about windows not seen before.
    std::vector<unsigned long> windowsAmong(std::string_view bundleID,
                                            const std::vector<unsigned long>& windows) const;

private:
    // The managed windows, bottom to top when the window manager says so,
    // else in mapping order; forgets the facts of windows no longer there.
    std::vector<unsigned long> clients(const char* list) const;
    WindowAppFacts facts(unsigned long window) const;
    WindowAppFacts readFacts(unsigned long window) const;
    void rootPropertyChanged(unsigned long atom);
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
    mutable std::map<unsigned long, WindowAppFacts> facts_;
    HandlerList<std::optional<std::string>> activated_;
    Subscription rootEvents_;
    unsigned long activeAtom_ = 0;
    unsigned long clientListAtom_ = 0;
    unsigned long lastActive_ = 0;
    Lifetime lifetime_;
};

} // namespace kavo
