#pragma once

#include "platform/InstalledApps.h"
#include "platform/Lifetime.h"
#include "service/NameOrder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class Dialogs;
class MainQueue;
class Workspace;

// The installed applications the gesture settings offer, in name order,
// and the names behind the ids that rules store. The list is scanned in the
// background; an app the scan did not find can be added by hand through a
// file panel until the next scan. Main thread only.
class AppCatalog {
public:
    // `openPanelFolder` is where the file panel of chooseOther() starts
    // (see openPanelFolderIn()).
    AppCatalog(InstalledApps& installed, Workspace& workspace, Dialogs& dialogs, MainQueue& queue,
               std::string openPanelFolder);
    AppCatalog(const AppCatalog&) = delete;
    AppCatalog& operator=(const AppCatalog&) = delete;

    // The user's applications folder under `dataHome` ($XDG_DATA_HOME) when
    // it exists, else the system's.
    static std::string openPanelFolderIn(const std::string& dataHome);

    // The scanned apps in name order; empty until the first scan is in.
    const std::vector<InstalledApp>& apps() const { return apps_; }
    // Called after each scan has been taken over.
    std::function<void()> onRefresh;
    // A scan is under way.
    bool refreshing() const { return refreshing_; }

    // Scans the installed apps off the main thread and takes the result
    // over on it. Does nothing while a scan is under way.
    void refresh();

    // The listed app with this id; else the installed one, which is not
    // added to the list; else none.
    std::optional<InstalledApp> app(std::string_view bundleID) const;

    // What the app pop-ups offer, in name order: the listed apps and the
    // ordinary running apps of known id and desktop file, a running app
    // taking the place of the listed one with its id (and keeping its
    // icon). A running app's name is its own, else its desktop file's name
    // without the extension.
    std::vector<InstalledApp> selectableApps() const;

    // Lets the user pick a desktop file in a file panel. A file that is not
    // an installed app's is refused with an alert and none at once; an
    // accepted app is listed (once) and its id reported. Cancelling reports
    // none. When the catalog is gone by the time the user answers, none is
    // reported.
    void chooseOther(std::function<void(std::optional<std::string> bundleID)> completion);

private:
    void takeOver(std::vector<InstalledApp> found);

    InstalledApps& installed_;
    Workspace& workspace_;
    Dialogs& dialogs_;
    MainQueue& queue_;
    std::string openPanelFolder_;
    NameOrder order_;
    std::vector<InstalledApp> apps_;
    bool refreshing_ = false;
    Lifetime lifetime_;
};

} // namespace kavo
