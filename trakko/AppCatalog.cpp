/*
 * Keeps the list of apps that rules and settings choose from. refresh scans the installed apps on
 * a background thread and hands the result to takeOver on the main queue, which sorts it and calls
 * onRefresh; a refresh asked for while one is running is ignored. app looks in that list first and
 * then falls back to the installed apps. selectableApps merges the list with regular running apps,
 * and chooseOther lets the user pick a .desktop file and adds that app to the list.
 */
#include "trakko/AppCatalog.h"

#include "core/AppLanguage.h"
#include "platform/Dialogs.h"
#include "platform/MainQueue.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

namespace kavo {

namespace {

const std::string systemApplications = "/usr/share/applications";

// "/usr/share/applications/org.gnome.Foo.desktop" -> "org.gnome.Foo".
std::string fileNameWithoutExtension(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

AppCatalog::AppCatalog(InstalledApps& installed, Workspace& workspace, Dialogs& dialogs,
                       MainQueue& queue, std::string openPanelFolder)
    : installed_(installed)
    , workspace_(workspace)
    , dialogs_(dialogs)
    , queue_(queue)
    , openPanelFolder_(std::move(openPanelFolder)) {}

// Prefers the user's applications folder when it is a directory, for example
// "/home/u/.local/share" gives "/home/u/.local/share/applications". An empty dataHome, a missing
// folder or a failed check gives the system folder; the error_code overload reports failure
// instead of throwing.
std::string AppCatalog::openPanelFolderIn(const std::string& dataHome) {
    if (dataHome.empty()) return systemApplications;
    const std::filesystem::path user = std::filesystem::path(dataHome) / "applications";
    std::error_code error;
    if (std::filesystem::is_directory(user, error)) return user.string();
    return systemApplications;
}

void AppCatalog::refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    // The scan touches nothing of the catalog (the installed apps and the
    // queue outlive it); its result comes back on the main thread and is
    // dropped there when the catalog has gone meanwhile.
    auto handOver =
        lifetime_.guard([this](std::vector<InstalledApp>& found) { takeOver(std::move(found)); });
    // The background work captures the installed apps and the queue by reference, never this, and
    // goes back to the main thread through post.
    queue_.background([&installed = installed_, &queue = queue_, handOver] {
        queue.post([handOver, found = installed.scan()]() mutable { handOver(found); });
    });
}

void AppCatalog::takeOver(std::vector<InstalledApp> found) {
    order_.sort(found);
    apps_ = std::move(found);
    // Only here is a new refresh allowed again.
    refreshing_ = false;
    if (onRefresh) onRefresh();
}

std::optional<InstalledApp> AppCatalog::app(std::string_view bundleID) const {
    auto listed = std::find_if(apps_.begin(), apps_.end(), [bundleID](const InstalledApp& a) {
        return a.bundleID == bundleID;
    });
    if (listed != apps_.end()) return *listed;
    return installed_.app(bundleID);
}

std::vector<InstalledApp> AppCatalog::selectableApps() const {
    std::vector<InstalledApp> selectable;
    // Maps each bundle ID to its index in selectable; for duplicate IDs in the catalog, the first
    // entry is kept.
    std::map<std::string, std::size_t, std::less<>> byID;
    for (const InstalledApp& app : apps_)
        if (byID.emplace(app.bundleID, selectable.size()).second) selectable.push_back(app);
    for (const RunningApp& running : workspace_.runningApps()) {
        // Running apps that are not regular, or that lack a bundle ID or URL, are left out.
        if (!running.regular || running.bundleID.empty() || running.url.empty()) continue;
        InstalledApp app{running.bundleID,
                         running.name.empty() ? fileNameWithoutExtension(running.url)
                                              : running.name,
                         running.url, AppIcon{}};
        auto [at, added] = byID.emplace(app.bundleID, selectable.size());
        if (added) {
            // The icon is its desktop file's.
            if (auto file = installed_.appAt(app.url)) app.icon = file->icon;
            selectable.push_back(std::move(app));
        } else {
            // A running app that is already listed replaces the entry, taking its name and URL but
            // keeping the listed icon.
            app.icon = selectable[at->second].icon;
            selectable[at->second] = std::move(app);
        }
    }
    // Sorted again, because running apps were appended at the end.
    order_.sort(selectable);
    return selectable;
}

void AppCatalog::chooseOther(std::function<void(std::optional<std::string>)> completion) {
    // Uses a lifetime token instead of a guard, so the completion still gets nullopt on cancel or
    // after the catalog has gone.
    auto answer = [this, alive = lifetime_.token(),
                   completion = std::move(completion)](std::optional<std::string> path) {
        if (!completion) return;
        if (!path || alive.expired()) {
            completion(std::nullopt);
            return;
        }
        auto chosen = installed_.appAt(*path);
        // A file that is not a known app's desktop file gets an alert, and the completion gets
        // nullopt.
        if (!chosen) {
            dialogs_.alert(L("Appen kunne ikke tilføjes", "The app could not be added"),
                           L("Vælg en app (.desktop-fil) fra en programmappe.",
                             "Choose an app (.desktop file) from an applications folder."));
            completion(std::nullopt);
            return;
        }
        const std::string bundleID = chosen->bundleID;
        const bool listed = std::any_of(apps_.begin(), apps_.end(), [&](const InstalledApp& a) {
            return a.bundleID == bundleID;
        });
        // The app is added and the list re-sorted only when its ID is new; the completion receives
        // the bundle ID either way.
        if (!listed) {
            apps_.push_back(std::move(*chosen));
            order_.sort(apps_);
        }
        completion(bundleID);
    };
    dialogs_.chooseFile(L("Vælg en app", "Choose an app"), openPanelFolder_, {"*.desktop"},
                        std::move(answer));
}

} // namespace kavo
