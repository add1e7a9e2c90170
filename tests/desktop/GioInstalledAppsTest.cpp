// Installed applications found by GIO among desktop files this test puts in
// the harness's private data folders. GIO reads the folders on first use and
// only learns of later changes from its file monitors, so every file is in
// place before any test runs.
#include "platform/linux/gio/GioInstalledApps.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testsupport::writeFile;
namespace fs = std::filesystem;

// A minimal application entry whose Exec is /bin/true, a program that exists. `extra` is appended
// as is, so each of its lines must end in a newline.
std::string entry(const std::string& name, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" + extra;
}

// The desktop files: most in $XDG_DATA_HOME, a few in an extra system data
// folder put in front of $XDG_DATA_DIRS, and the user's default apps for two
// made-up content types in $XDG_CONFIG_HOME.
class DesktopFiles : public ::testing::Environment {
public:
    // Kept for the static systemFolder(); gtest holds the registered environment for the whole
    // run.
    DesktopFiles() { instance = this; }

    // Runs once before any test, so every file is in place before GIO first reads the folders.
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr) << "run under scripts/desktop-harness";
        const fs::path user = fs::path(dataHome) / "applications";
        writeFile(user / "kavo-test-chat.desktop", entry("ChatGPT"));
        writeFile(user / "kavo-test-hidden.desktop", entry("Hidden App", "NoDisplay=true\n"));
        writeFile(user / "kavo-test-deleted.desktop", entry("Deleted App", "Hidden=true\n"));
        writeFile(user / "kavo-test-twin-user.desktop", entry("Twin"));
        // In a subfolder; the tests expect the id kavo-nested, with the folder joined to the file
        // name by a dash.
        writeFile(user / "kavo" / "nested.desktop", entry("Nested"));

        // The system folder gets a file of the same name, so this user copy must shadow it.
        writeFile(user / "kavo-test-shadow.desktop", entry("Shadow User", "Icon=kavo-user-icon\n"));
        writeFile(user / "kavo-test-dotapp.desktop", entry("My.apparatus.app"));
        writeFile(user / "kavo-test-icon-file.desktop",
                  entry("Icon File", "Icon=/opt/kavo/icon.png\n"));
        // A valid entry whose program does not exist; it must be left out of scan and app.
        writeFile(user / "kavo-test-no-program.desktop",
                  "[Desktop Entry]\nType=Application\nName=No Program\n"
                  "Exec=/nonexistent/kavo-program\n");
        // Default handlers for made-up types, so no real application on the machine can claim
        // them.
        writeFile(user / "kavo-test-editor.desktop",
                  entry("Editor", "MimeType=application/x-kavo-editor;\n"));
        writeFile(
            user / "kavo-test-terminal.desktop",
            entry("Terminal Editor", "Terminal=true\nMimeType=application/x-kavo-terminal;\n"));

        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        ASSERT_NE(configHome, nullptr) << "run under scripts/desktop-harness";
        writeFile(fs::path(configHome) / "mimeapps.list",
                  "[Default Applications]\n"
                  "application/x-kavo-editor=kavo-test-editor.desktop\n"
                  "application/x-kavo-terminal=kavo-test-terminal.desktop\n");

        // The system folder is a temporary folder owned by this environment, so it lasts as long
        // as the environment.
        const fs::path system = system_.path() / "applications";
        writeFile(system / "kavo-test-twin-system.desktop", entry("Twin"));
        writeFile(system / "kavo-test-system-only.desktop", entry("System Only"));
        writeFile(system / "kavo-test-shadow.desktop", entry("Shadow System"));
        const char* dataDirs = std::getenv("XDG_DATA_DIRS");
        // The system folder goes first. When XDG_DATA_DIRS is unset or empty, the standard default
        // follows it, so setting the variable does not drop the usual folders.
        const std::string dirs = system_.path().string() + ":" +
                                 (dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
        ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    }

    static fs::path userFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "applications"; }
    static fs::path systemFolder() { return instance->system_.path() / "applications"; }

private:
    static inline DesktopFiles* instance = nullptr;

    testsupport::TempFolder system_;
};

// Registered during static initialisation, so gtest runs SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const desktopFiles =
    ::testing::AddGlobalTestEnvironment(new DesktopFiles);

TEST(GioInstalledApps, NamesFindTheFirstShownApplication) {
    const GioInstalledApps apps;
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    // idForName matches the Name key exactly and skips entries hidden from menus or deleted.
    // Between two shown entries of the same name, the one in the earlier data folder wins.
    const std::vector<Case> cases = {
        {"ChatGPT", "kavo-test-chat"},
        {"System Only", "kavo-test-system-only"},
        // The user's data folder comes before the system's.
        {"Twin", "kavo-test-twin-user"},
        {"Nested", "kavo-nested"},
        // Not shown in menus, or deleted.
        {"Hidden App", std::nullopt},
        {"Deleted App", std::nullopt},
        // Names match exactly.
        {"chatgpt", std::nullopt},
        {"ChatGPT ", std::nullopt},
        {"Chat", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apps.idForName(c.name), c.id) << c.name;
}

TEST(GioInstalledApps, IdsAreInstalledWithOrWithoutTheSuffix) {
    const GioInstalledApps apps;
    struct Case {
        const char* id;
        bool installed;
    };
    // A NoDisplay entry still counts as installed, while a Hidden one does not. Only one .desktop
    // suffix is accepted, and ids that look like paths, or are empty, are rejected.
    const std::vector<Case> cases = {
        {"kavo-test-chat", true},
        {"kavo-test-chat.desktop", true},
        {"kavo-test-hidden", true},
        {"kavo-test-system-only", true},
        {"kavo-nested", true},
        {"kavo-test-deleted", false},
        {"kavo-test-missing", false},
        {"kavo-test-chat.desktop.desktop", false},
        {".desktop", false},
        {"", false},
        {"../applications/kavo-test-chat", false},
        {"kavo/nested", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apps.isInstalled(c.id), c.installed) << c.id;
}

// Linear search by id; the pointer points into `apps` and is valid only while that vector lives
// and is unchanged.
const InstalledApp* find(const std::vector<InstalledApp>& apps, const std::string& id) {
    for (const auto& app : apps)
        if (app.bundleID == id) return &app;
    return nullptr;
}

TEST(GioInstalledApps, ScanListsTheShownAppsOncePerIdWithTheirNamesAsWritten) {
    const GioInstalledApps apps;
    const std::vector<InstalledApp> scanned = apps.scan();
    const fs::path user = DesktopFiles::userFolder();

    // insert returns false in .second for an id seen before, so any id listed twice fails the
    // test.
    std::set<std::string> ids;
    for (const auto& app : scanned)
        EXPECT_TRUE(ids.insert(app.bundleID).second) << app.bundleID << " listed twice";

    struct Case {
        const char* id;
        std::optional<InstalledApp> expected;
    };
    // The last member of InstalledApp holds the Icon value: a theme name in its first field, or an
    // absolute file path in its second.
    const std::vector<Case> cases = {
        {"kavo-test-chat",
         InstalledApp{"kavo-test-chat", "ChatGPT", (user / "kavo-test-chat.desktop").string(), {}}},
        {"kavo-nested",
         InstalledApp{"kavo-nested", "Nested", (user / "kavo" / "nested.desktop").string(), {}}},
        // The user's copy hides the system's file of the same id.
        {"kavo-test-shadow", InstalledApp{"kavo-test-shadow",
                                          "Shadow User",
                                          (user / "kavo-test-shadow.desktop").string(),
                                          {"kavo-user-icon", ""}}},
        // ".app" inside a name is part of it.
        {"kavo-test-dotapp", InstalledApp{"kavo-test-dotapp",
                                          "My.apparatus.app",
                                          (user / "kavo-test-dotapp.desktop").string(),
                                          {}}},
        {"kavo-test-icon-file", InstalledApp{"kavo-test-icon-file",
                                             "Icon File",
                                             (user / "kavo-test-icon-file.desktop").string(),
                                             {"", "/opt/kavo/icon.png"}}},
        {"kavo-test-system-only",
         InstalledApp{"kavo-test-system-only",
                      "System Only",
                      (DesktopFiles::systemFolder() / "kavo-test-system-only.desktop").string(),
                      {}}},
        // Not in menus, deleted, or a program that is not there.
        {"kavo-test-hidden", std::nullopt},
        {"kavo-test-deleted", std::nullopt},
        {"kavo-test-no-program", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* found = find(scanned, c.id);
        // Wrapping the found entry in an optional lets a missing entry be compared with the
        // expected std::nullopt.
        EXPECT_EQ(found ? std::optional<InstalledApp>(*found) : std::nullopt, c.expected);
    }

    // The same from a worker thread while this one scans too.
    auto worker = std::async(std::launch::async, [&apps] { return apps.scan(); });
    const std::vector<InstalledApp> here = apps.scan();
    std::vector<InstalledApp> there = worker.get();
    auto byID = [](const InstalledApp& a, const InstalledApp& b) {
        return a.bundleID < b.bundleID;
    };
    std::vector<InstalledApp> sortedHere = here;
    std::sort(sortedHere.begin(), sortedHere.end(), byID);
    std::sort(there.begin(), there.end(), byID);
    EXPECT_EQ(there, sortedHere);
}

TEST(GioInstalledApps, AppsByIdIncludeThoseHiddenFromMenus) {
    const GioInstalledApps apps;
    const fs::path user = DesktopFiles::userFolder();
    // The .desktop suffix is accepted here, and the user's copy of the shadowed id is returned.
    EXPECT_EQ(apps.app("kavo-test-shadow.desktop"),
              (InstalledApp{"kavo-test-shadow",
                            "Shadow User",
                            (user / "kavo-test-shadow.desktop").string(),
                            {"kavo-user-icon", ""}}));
    // Unlike scan, app returns entries marked NoDisplay.
    EXPECT_EQ(
        apps.app("kavo-test-hidden"),
        (InstalledApp{
            "kavo-test-hidden", "Hidden App", (user / "kavo-test-hidden.desktop").string(), {}}));
    EXPECT_EQ(apps.app("kavo-test-no-program"), std::nullopt);
    EXPECT_EQ(apps.app("kavo-test-deleted"), std::nullopt);
    EXPECT_EQ(apps.app("kavo/nested"), std::nullopt);
}

// appAt gives an id only when the path is the file that id resolves to. The system copy of a
// shadowed id, and files outside the data folders even under an installed id's name, give none.
TEST(GioInstalledApps, AFileIsTakenOnlyWhenItsIdStartsIt) {
    const GioInstalledApps apps;
    const fs::path user = DesktopFiles::userFolder();
    testsupport::TempFolder outside;
    writeFile(outside.path() / "kavo-test-outside.desktop", entry("Outside"));
    // Outside the folders, under the name of an installed app.
    writeFile(outside.path() / "kavo-test-chat.desktop", entry("Impostor"));
    writeFile(outside.path() / "not-a-desktop-file.desktop", "just text\n");

    struct Case {
        std::string path;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {(user / "kavo-test-chat.desktop").string(), "kavo-test-chat"},
        {(user / "." / "kavo-test-chat.desktop").string(), "kavo-test-chat"},
        {(user / "kavo" / "nested.desktop").string(), "kavo-nested"},
        {(DesktopFiles::systemFolder() / "kavo-test-system-only.desktop").string(),
         "kavo-test-system-only"},
        {(user / "kavo-test-hidden.desktop").string(), "kavo-test-hidden"},
        // The system's copy of an id the user's copy shadows.
        {(DesktopFiles::systemFolder() / "kavo-test-shadow.desktop").string(), std::nullopt},
        {(outside.path() / "kavo-test-outside.desktop").string(), std::nullopt},
        {(outside.path() / "kavo-test-chat.desktop").string(), std::nullopt},
        {(outside.path() / "not-a-desktop-file.desktop").string(), std::nullopt},
        {(user / "kavo-test-no-program.desktop").string(), std::nullopt},
        {(user / "kavo-test-missing.desktop").string(), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto app = apps.appAt(c.path);
        EXPECT_EQ(app ? std::optional<std::string>(app->bundleID) : std::nullopt, c.id);
    }
}

// A terminal application is no answer even when it is the user's default. An unknown type or an
// empty one gives no handler either.
TEST(GioInstalledApps, DefaultHandlersThatRunInATerminalAreLeftOut) {
    const GioInstalledApps apps;
    struct Case {
        const char* type;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {"application/x-kavo-editor", "kavo-test-editor"},
        {"application/x-kavo-terminal", std::nullopt},
        {"application/x-kavo-nothing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apps.defaultHandler(c.type), c.id) << c.type;
}

} // namespace
} // namespace kavo
