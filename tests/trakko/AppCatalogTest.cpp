/*
 * Checks AppCatalog against fake installed apps, workspace, dialogs and main queue. refresh()
 * scans on the background queue and hands a name-sorted list back, firing onRefresh.
 * selectableApps() lays ordinary running apps over that list, and app() looks up the list and then
 * the installed apps. chooseOther() asks for a .desktop file through a file panel and reports one
 * id. Tests move time only by running the fake queue, and they destroy the catalog mid-operation
 * to show that late scans and late answers are dropped.
 */
#include "trakko/AppCatalog.h"

#include "core/AppLanguage.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Handed to the catalog as the panel's start folder; the choosing test expects it back as
// startFolder.
const std::string folder = "/home/user/.local/share/applications";
// A completion that was called, with none.
const std::optional<std::optional<std::string>> reportedNone{std::in_place};

// The desktop file lies under /usr/share/applications, which chooseOther accepts, and the icon is
// {id, ""}, which the expected lists below repeat.
InstalledApp installed(const std::string& id, const std::string& name) {
    return {id, name, "/usr/share/applications/" + id + ".desktop", {id, ""}};
}

// regular defaults to true; false marks an app, such as a panel, that selectableApps leaves out.
RunningApp running(const std::string& id, const std::string& name, const std::string& url,
                   bool regular = true) {
    return {id, name, url, regular};
}

// The fakes are declared before catalog, so they are built before it and outlive it; catalog is a
// unique_ptr so tests can destroy it while a scan or panel is open.
struct Fixture {
    FakeInstalledApps installedApps;
    FakeWorkspace workspace;
    FakeDialogs dialogs;
    FakeMainQueue queue;
    std::unique_ptr<AppCatalog> catalog =
        std::make_unique<AppCatalog>(installedApps, workspace, dialogs, queue, folder);
    int refreshes = 0;

    Fixture() {
        // Counts hand-overs, so a test can tell a finished refresh from one that was dropped or
        // never ran.
        catalog->onRefresh = [this] { ++refreshes; };
    }

    // Marks the app running and not hidden, keyed by bundleID; running the same id again
    // overwrites the earlier entry.
    void run(const RunningApp& app) { workspace.running[app.bundleID] = {app, false}; }

    std::vector<std::string> names(const std::vector<InstalledApp>& apps) const {
        std::vector<std::string> out;
        for (const auto& app : apps)
            out.push_back(app.name);
        return out;
    }

    // chooseOther() answered with `path`; what its completion got, if it
    // was called.
    std::optional<std::optional<std::string>> choose(std::optional<std::string> path) {
        // Stays empty unless the completion runs. answerFile gets the index of the newest panel,
        // so each call answers the panel its own chooseOther opened.
        std::optional<std::optional<std::string>> result;
        catalog->chooseOther([&result](std::optional<std::string> id) {
            // A choice must complete at most once.
            EXPECT_FALSE(result) << "completion called twice";
            result = std::move(id);
        });
        dialogs.answerFile(std::move(path), dialogs.filePanels.size() - 1);
        return result;
    }
};

// Expected order Alpha, App 9, App 10, beta: digit runs compare by value, since plain byte order
// would put App 10 before App 9.
TEST(AppCatalog, RefreshScansInTheBackgroundOnceAtATimeAndHandsOverInNameOrder) {
    Fixture f;
    f.installedApps.apps = {installed("b", "beta"), installed("x", "App 10"),
                            installed("y", "App 9"), installed("a", "Alpha")};
    EXPECT_TRUE(f.catalog->apps().empty());
    EXPECT_FALSE(f.catalog->refreshing());

    f.catalog->refresh();
    EXPECT_TRUE(f.catalog->refreshing());
    f.catalog->refresh();
    // The first refresh is still pending, so the second must not queue another scan.
    EXPECT_EQ(f.queue.pendingBackground(), 1u) << "a second refresh while one runs starts nothing";
    EXPECT_EQ(f.installedApps.scans, 0) << "nothing scanned on the calling thread";

    // Runs the background scan and then the hand-over it posts back.
    f.queue.runUntilIdle();
    EXPECT_EQ(f.installedApps.scans, 1);
    EXPECT_FALSE(f.catalog->refreshing());
    EXPECT_EQ(f.refreshes, 1);
    EXPECT_EQ(f.names(f.catalog->apps()),
              (std::vector<std::string>{"Alpha", "App 9", "App 10", "beta"}));

    // Once in, the next refresh scans again and replaces the list.
    f.installedApps.apps = {installed("c", "Calculator")};
    f.catalog->refresh();
    f.queue.runUntilIdle();
    EXPECT_EQ(f.installedApps.scans, 2);
    EXPECT_EQ(f.refreshes, 2);
    EXPECT_EQ(f.names(f.catalog->apps()), (std::vector<std::string>{"Calculator"}));
}

// The queued scan still runs after the catalog is destroyed, but its result reaches no one, so
// onRefresh stays at zero.
TEST(AppCatalog, AScanThatEndsAfterTheCatalogIsGoneChangesNothing) {
    Fixture f;
    f.installedApps.apps = {installed("a", "Alpha")};
    f.catalog->refresh();
    f.catalog.reset();
    f.queue.runUntilIdle();
    EXPECT_EQ(f.installedApps.scans, 1);
    EXPECT_EQ(f.refreshes, 0);
}

// Expected order: scanned apps by name, then running-only apps by name. Kavo Fixture, Maps and
// org.example.Tool are in name order; by id, org.example.Tool would come before org.gnome.Maps. A
// running scanned app keeps its place and icon but takes the running name and url.
TEST(AppCatalog, SelectableAppsAddOrdinaryRunningAppsAndPreferThem) {
    Fixture f;
    f.installedApps.apps = {installed("org.gnome.TextEditor", "Text Editor"),
                            installed("org.gnome.Calculator", "Calculator")};
    f.catalog->refresh();
    f.queue.runUntilIdle();

    // Running outside the scan, ordinary apps: one installed since, whose
    // desktop file gives the icon, and one of a file outside the folders.
    InstalledApp since = installed("org.gnome.Maps", "Maps");
    // Added after the scan, so the Maps entry can get since.icon only by a fresh lookup in the
    // installed apps.
    f.installedApps.apps.push_back(since);
    f.run(running("org.gnome.Maps", "Maps", since.url));
    f.run(running("dev.kavo.Fixture", "Kavo Fixture", "/opt/apps/dev.kavo.Fixture.desktop"));
    // No name of its own: the desktop file's name stands in.
    f.run(running("org.example.Tool", "", "/opt/apps/org.example.Tool.desktop"));
    // A panel, an app of unknown desktop file and one of no id stay out.
    f.run(running("xfce4-panel", "Panel", "/usr/share/applications/xfce4-panel.desktop", false));
    // Empty url: its desktop file is unknown, so it stays out.
    f.run(running("no.file", "No File", ""));
    f.run(running("", "No Id", "/opt/apps/none.desktop"));
    // A running app takes the place of the scanned one, whose icon it keeps.
    f.run(running("org.gnome.TextEditor", "Editor (running)", "/opt/TextEditor.desktop"));

    // Running-only apps that the installed apps do not know get an empty icon; org.example.Tool's
    // empty name is replaced by its id.
    const std::vector<InstalledApp> expected = {
        {"org.gnome.Calculator",
         "Calculator",
         "/usr/share/applications/org.gnome.Calculator.desktop",
         {"org.gnome.Calculator", ""}},
        {"org.gnome.TextEditor",
         "Editor (running)",
         "/opt/TextEditor.desktop",
         {"org.gnome.TextEditor", ""}},
        {"dev.kavo.Fixture", "Kavo Fixture", "/opt/apps/dev.kavo.Fixture.desktop", {}},
        {"org.gnome.Maps", "Maps", since.url, since.icon},
        {"org.example.Tool", "org.example.Tool", "/opt/apps/org.example.Tool.desktop", {}},
    };
    // Comparing whole InstalledApp values checks name, url and icon together.
    EXPECT_EQ(f.catalog->selectableApps(), expected);
    // The list itself holds only what was scanned.
    EXPECT_EQ(f.names(f.catalog->apps()), (std::vector<std::string>{"Calculator", "Text Editor"}));
}

// Calculator keeps its scanned name although the installed apps now say Rechner, so the list wins.
// Maps is found among the installed apps without being added to apps(). Ids match exactly: a
// different case or an empty id finds nothing.
TEST(AppCatalog, LooksUpTheListThenTheInstalledAppsWithoutListingThem) {
    Fixture f;
    f.installedApps.apps = {installed("org.gnome.Calculator", "Calculator")};
    f.catalog->refresh();
    f.queue.runUntilIdle();
    // Changed on disk since the scan, and one app installed since.
    f.installedApps.apps = {installed("org.gnome.Calculator", "Rechner"),
                            installed("org.gnome.Maps", "Maps")};

    struct Case {
        const char* id;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"org.gnome.Calculator", "Calculator"},
        {"org.gnome.Maps", "Maps"},
        {"org.gnome.Missing", std::nullopt},
        {"org.gnome.calculator", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto app = f.catalog->app(c.id);
        // Compares only the name; not found maps to nullopt.
        EXPECT_EQ(app ? std::optional<std::string>(app->name) : std::nullopt, c.name);
    }
    EXPECT_EQ(f.names(f.catalog->apps()), (std::vector<std::string>{"Calculator"}));
}

// The id comes from the chosen desktop file. Choosing an app again, or one already scanned, adds
// no duplicate, and apps() stays in name order: Atlas, Editor, Zed. refreshes stays 1, from the
// first refresh, so adding through the panel does not fire onRefresh.
TEST(AppCatalog, ChoosingAnAppAsksForADesktopFileAndListsItOnce) {
    Fixture f;
    f.installedApps.apps = {installed("b.editor", "Editor")};
    f.catalog->refresh();
    f.queue.runUntilIdle();
    f.installedApps.apps.push_back(installed("a.zed", "Zed"));
    f.installedApps.apps.push_back(installed("c.atlas", "Atlas"));

    EXPECT_EQ(f.choose("/usr/share/applications/a.zed.desktop"),
              std::optional<std::string>("a.zed"));
    ASSERT_EQ(f.dialogs.filePanels.size(), 1u);
    EXPECT_EQ(f.dialogs.filePanels[0].title, L("Vælg en app", "Choose an app"));
    EXPECT_EQ(f.dialogs.filePanels[0].startFolder, folder);
    EXPECT_EQ(f.dialogs.filePanels[0].nameFilters, (std::vector<std::string>{"*.desktop"}));

    // Chosen again, and one that the scan had found already.
    EXPECT_EQ(f.choose("/usr/share/applications/a.zed.desktop"),
              std::optional<std::string>("a.zed"));
    EXPECT_EQ(f.choose("/usr/share/applications/b.editor.desktop"),
              std::optional<std::string>("b.editor"));
    EXPECT_EQ(f.choose("/usr/share/applications/c.atlas.desktop"),
              std::optional<std::string>("c.atlas"));
    EXPECT_EQ(f.names(f.catalog->apps()), (std::vector<std::string>{"Atlas", "Editor", "Zed"}));
    EXPECT_TRUE(f.dialogs.alerts.empty());
    EXPECT_EQ(f.refreshes, 1);
}

// Cancelling reports none quietly. A file outside the application folders, or a file that is not
// .desktop, reports none and raises one fixed alert. In every case the list stays empty.
TEST(AppCatalog, ACancelledOrRefusedChoiceReportsNoneAtOnce) {
    struct Case {
        const char* label;
        std::optional<std::string> path;
        bool alerted;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"outside the application folders", "/tmp/Downloads/tool.desktop", true},
        {"not a desktop file", "/usr/bin/true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        f.installedApps.apps = {installed("b.editor", "Editor")};
        // The completion comes while the alert is still up: the fake's
        // alert never closes.
        EXPECT_EQ(f.choose(c.path), reportedNone);
        // Only refused files raise the alert; a cancel raises nothing.
        if (c.alerted)
            EXPECT_EQ(f.dialogs.alerts,
                      (std::vector<FakeDialogs::Alert>{
                          {L("Appen kunne ikke tilføjes", "The app could not be added"),
                           L("Vælg en app (.desktop-fil) fra en programmappe.",
                             "Choose an app (.desktop file) from an applications folder.")}}));
        else
            EXPECT_TRUE(f.dialogs.alerts.empty());
        EXPECT_TRUE(f.catalog->apps().empty());
    }
}

// The panel's answer arrives after the catalog is destroyed, yet the completion still runs, with
// none, and no alert is raised.
TEST(AppCatalog, AnAnswerAfterTheCatalogIsGoneReportsNone) {
    Fixture f;
    f.installedApps.apps = {installed("b.editor", "Editor")};
    std::optional<std::optional<std::string>> result;
    f.catalog->chooseOther([&result](std::optional<std::string> id) { result = std::move(id); });
    f.catalog.reset();
    f.dialogs.answerFile("/usr/share/applications/b.editor.desktop");
    EXPECT_EQ(result, reportedNone);
    EXPECT_TRUE(f.dialogs.alerts.empty());
}

// dataHome/applications is used only when it exists as a directory. A missing entry, a plain file
// of that name or an empty dataHome each fall back to /usr/share/applications.
TEST(AppCatalog, ThePanelStartsInTheUsersApplicationsFolderWhenThereIsOne) {
    testsupport::TempFolder dataHome;
    EXPECT_EQ(AppCatalog::openPanelFolderIn(dataHome.path().string()), "/usr/share/applications");
    testsupport::writeFile(dataHome.path() / "applications", "a file, not a folder");
    EXPECT_EQ(AppCatalog::openPanelFolderIn(dataHome.path().string()), "/usr/share/applications");
    std::filesystem::remove(dataHome.path() / "applications");
    std::filesystem::create_directory(dataHome.path() / "applications");
    EXPECT_EQ(AppCatalog::openPanelFolderIn(dataHome.path().string()),
              (dataHome.path() / "applications").string());
    EXPECT_EQ(AppCatalog::openPanelFolderIn(""), "/usr/share/applications");
}

} // namespace
} // namespace kavo
