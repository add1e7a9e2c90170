#pragma once

#include "platform/HandlerList.h"
#include "platform/Workspace.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo {

// A scripted desktop. The test fills `running` and `installed`; every call
// is written to `calls` ("activate <id>", "hide <id>", "launch <id>") and
// its completion kept, uncalled, until the test answers it with one of the
// reply helpers — or never does, as a desktop may.
class FakeWorkspace final : public Workspace {
public:
    struct App {
        RunningApp app;
        bool hidden = false;
    };
    using LaunchCompletion =
        std::function<void(std::optional<RunningApp>, std::optional<WorkspaceError>)>;

    std::optional<RunningApp> runningApp(std::string_view bundleID) const override {
        auto it = running.find(bundleID);
        if (it == running.end()) return std::nullopt;
        return it->second.app;
    }
    std::vector<RunningApp> runningApps() const override {
        std::vector<RunningApp> apps;
        for (const auto& entry : running)
            apps.push_back(entry.second.app);
        return apps;
    }
    std::optional<std::string> frontmostBundleID() const override { return frontmost; }
    Subscription
    onActivation(std::function<void(const std::optional<std::string>&)> handler) override {
        return activated_.add(std::move(handler));
    }
    // Makes `bundleID` the frontmost app and tells the watchers.
    void activateFront(std::optional<std::string> bundleID) {
        frontmost = std::move(bundleID);
        activated_.emit(frontmost);
    }
    std::size_t activationWatchers() const { return activated_.size(); }

    bool isHidden(const RunningApp& app) const override {
        auto it = running.find(app.bundleID);
        return it != running.end() && it->second.hidden;
    }
    std::optional<std::string> urlForBundleID(std::string_view bundleID) const override {
        auto it = installed.find(bundleID);
        if (it == installed.end()) return std::nullopt;
        return it->second;
    }

    void activate(const RunningApp& app, std::function<void(bool)> completion) override {
        calls.push_back("activate " + app.bundleID);
        activations.push_back(std::move(completion));
    }
    void hide(const RunningApp& app, std::function<void(bool)> completion) override {
        calls.push_back("hide " + app.bundleID);
        hides.push_back(std::move(completion));
    }
    void launch(std::string_view bundleID, LaunchCompletion completion) override {
        calls.push_back("launch " + std::string(bundleID));
        launches.push_back(std::move(completion));
    }

    // Adds a running app with the given name and, when installed, its url.
    RunningApp run(const std::string& bundleID, const std::string& name, bool hidden = false) {
        RunningApp app{bundleID, name, urlForBundleID(bundleID).value_or("")};
        running[bundleID] = App{app, hidden};
        return app;
    }

    // Replies to the oldest pending request of its kind (the test must know
    // one is pending). Replying twice to one request is the test's way of
    // playing a faulty desktop.
    void replyActivate(bool active, std::size_t index = 0) { activations.at(index)(active); }
    void replyHide(bool hidden, std::size_t index = 0) { hides.at(index)(hidden); }
    void replyLaunch(std::optional<RunningApp> app,
                     std::optional<WorkspaceError> error = std::nullopt, std::size_t index = 0) {
        launches.at(index)(std::move(app), std::move(error));
    }

    std::map<std::string, App, std::less<>> running;
    std::optional<std::string> frontmost;
    std::map<std::string, std::string, std::less<>> installed; // id -> url
    std::vector<std::string> calls;
    std::vector<std::function<void(bool)>> activations;
    std::vector<std::function<void(bool)>> hides;
    std::vector<LaunchCompletion> launches;

private:
    HandlerList<std::optional<std::string>> activated_;
};

} // namespace kavo
