// Installed applications found by GIO among desktop files this test puts in
// the harness's private data folders. GIO reads the folders on first use and
// only learns of later changes from its file monitors, so every file is in
// place before any test runs.
#include "platform/linux/gio/GioInstalledApps.h"

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testsupport::writeFile;
namespace fs = std::filesystem;

std::string entry(const std::string& name, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" + extra;
}

// The desktop files: some in $XDG_DATA_HOME, one in an extra system data
// folder put in front of $XDG_DATA_DIRS.
class DesktopFiles : public ::testing::Environment {
public:
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr) << "run under scripts/desktop-harness";
        const fs::path user = fs::path(dataHome) / "applications";
        writeFile(user / "kavo-test-chat.desktop", entry("ChatGPT"));
        writeFile(user / "kavo-test-hidden.desktop", entry("Hidden App", "NoDisplay=true\n"));
        writeFile(user / "kavo-test-deleted.desktop", entry("Deleted App", "Hidden=true\n"));
        writeFile(user / "kavo-test-twin-user.desktop", entry("Twin"));
        writeFile(user / "kavo" / "nested.desktop", entry("Nested"));

        const fs::path system = system_.path() / "applications";
        writeFile(system / "kavo-test-twin-system.desktop", entry("Twin"));
        writeFile(system / "kavo-test-system-only.desktop", entry("System Only"));
        const char* dataDirs = std::getenv("XDG_DATA_DIRS");
        const std::string dirs = system_.path().string() + ":" +
                                 (dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
        ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    }

private:
    testsupport::TempFolder system_;
};

[[maybe_unused]] ::testing::Environment* const desktopFiles =
    ::testing::AddGlobalTestEnvironment(new DesktopFiles);

TEST(GioInstalledApps, NamesFindTheFirstShownApplication) {
    const GioInstalledApps apps;
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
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

} // namespace
} // namespace kavo
