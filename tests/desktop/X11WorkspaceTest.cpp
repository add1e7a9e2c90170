// Running applications on Xvfb with openbox: xterm windows started through
// GIO from desktop files in the harness's private data folder, or directly,
// found, hidden, raised and started through ApplicationOpener.
#include "platform/linux/x11/X11Workspace.h"

#include "platform/fake/FakeMainQueue.h"
#include "platform/linux/gio/GioDesktopApps.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Properties.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RealTimePump.h"
#include "tests/support/TempFolder.h"
#include "trakko/ApplicationOpener.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;

const std::string launched = "dev.kavo.Launched";
const std::string direct = "dev.kavo.Direct";

fs::path applications() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    return fs::path(dataHome ? dataHome : "") / "applications";
}

// Every file is in place before GIO first reads the folders.
class DesktopFiles : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(std::getenv("XDG_DATA_HOME"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        const std::string head = "[Desktop Entry]\nType=Application\n";
        testsupport::writeFile(
            applications() / (launched + ".desktop"),
            head + "Name=Kavo.app Launched\nExec=xterm -class KavoLaunched -e sleep 120\n");
        testsupport::writeFile(
            applications() / (direct + ".desktop"),
            head + "Name=Direct\nExec=xterm -class KavoDirect\nStartupWMClass=KavoDirect\n");
        testsupport::writeFile(applications() / "dev.kavo.Unstartable.desktop",
                               head + "Name=Unstartable\nExec=/nonexistent/kavo-program\n");
    }
};

[[maybe_unused]] ::testing::Environment* const desktopFiles =
    ::testing::AddGlobalTestEnvironment(new DesktopFiles);

class X11WorkspaceTest : public ::testing::Test {
protected:
    ~X11WorkspaceTest() override {
        // GIO's children are not ours to wait for: end them by their windows.
        for (const std::string& id : {launched, direct})
            for (const unsigned long window : workspace.windowsOf(id).all)
                if (auto pid = properties.cardinal(window, "_NET_WM_PID"); pid && *pid > 0)
                    ::kill(*pid, SIGTERM);
    }

    bool pump(const std::function<bool()>& done, double seconds) {
        return testsupport::pumpRealTime(queue, done, seconds);
    }

    X11Connections connections;
    FakeMainQueue queue;
    GioDesktopApps apps;
    X11Workspace workspace{connections, queue, apps};
    X11Properties properties{connections.queries};
    ApplicationOpener opener{workspace, queue};
};

TEST_F(X11WorkspaceTest, LaunchesHidesAndRaisesAnAppStartedFromItsDesktopFile) {
    ASSERT_TRUE(connections.queries.isOpen());
    ASSERT_FALSE(workspace.runningApp(launched));

    std::optional<std::optional<RunningApp>> opened;
    opener.open(launched, [&](std::optional<RunningApp> app, std::optional<WorkspaceError> error) {
        EXPECT_FALSE(error);
        opened = app;
    });
    ASSERT_TRUE(pump([&] { return opened.has_value(); }, ApplicationOpener::launchWait + 1));
    ASSERT_TRUE(*opened) << "no window within the launch wait";
    const RunningApp app = **opened;
    EXPECT_EQ(app.bundleID, launched);
    EXPECT_EQ(app.name, "Kavo.app Launched"); // the Name as it is
    EXPECT_EQ(fs::path(app.url), applications() / (launched + ".desktop"));
    // Found by GIO's launch record: its class names no desktop file.
    EXPECT_EQ(workspace.windowsOf(launched).ordinary.size(), 1u);
    EXPECT_FALSE(workspace.isHidden(app));

    std::optional<bool> hidden;
    const double hideStart = queue.uptime();
    opener.hide(app, [&](bool result) { hidden = result; });
    ASSERT_TRUE(pump([&] { return hidden.has_value(); }, 2.0));
    EXPECT_TRUE(*hidden);
    EXPECT_LT(queue.uptime() - hideStart, ApplicationOpener::hideWait);
    EXPECT_TRUE(workspace.isHidden(app));

    // Opening it again raises the running app: no second window.
    opened.reset();
    opener.open(launched,
                [&](std::optional<RunningApp> again, std::optional<WorkspaceError> error) {
                    EXPECT_FALSE(error);
                    opened = again;
                });
    ASSERT_TRUE(pump([&] { return opened.has_value(); }, 2.0));
    ASSERT_TRUE(*opened);
    EXPECT_EQ(**opened, app);
    EXPECT_FALSE(workspace.isHidden(app));
    const auto windows = workspace.windowsOf(launched);
    ASSERT_EQ(windows.all.size(), 1u);
    EXPECT_EQ(properties.window(properties.root(), "_NET_ACTIVE_WINDOW"), windows.all.front());

    // Hiding an app that quits meanwhile reports false.
    const auto pid = properties.cardinal(windows.all.front(), "_NET_WM_PID");
    ASSERT_TRUE(pid);
    ::kill(static_cast<pid_t>(*pid), SIGTERM);
    ASSERT_TRUE(pump([&] { return !workspace.runningApp(launched); }, 3.0));
    EXPECT_FALSE(workspace.isHidden(app));
}

TEST_F(X11WorkspaceTest, FindsAnAppByItsWindowClassAlone) {
    testsupport::ChildProcess xterm({"xterm", "-class", "KavoDirect"},
                                    testsupport::ChildProcess::Output::discardAll);
    std::optional<RunningApp> app;
    ASSERT_TRUE(pump([&] { return (app = workspace.runningApp(direct)).has_value(); }, 5.0));
    EXPECT_EQ(app->name, "Direct");
    EXPECT_FALSE(workspace.runningApp(launched));

    std::optional<bool> hidden;
    opener.hide(*app, [&](bool result) { hidden = result; });
    ASSERT_TRUE(pump([&] { return hidden.has_value(); }, 2.0));
    EXPECT_TRUE(*hidden);
}

// Two apps take turns in front: the list of running apps, the frontmost id
// and the activation notices follow; a window that belongs to no app makes
// the front anonymous.
TEST_F(X11WorkspaceTest, FollowsTheFrontmostAppAsWindowsTakeTurns) {
    std::vector<std::optional<std::string>> notices;
    Subscription watch = workspace.onActivation(
        [&](const std::optional<std::string>& id) { notices.push_back(id); });
    auto settle = [&](const std::function<bool()>& done) {
        return pump(
            [&] {
                connections.events.dispatchPending();
                return done();
            },
            5.0);
    };

    testsupport::ChildProcess first({"xterm", "-class", "KavoDirect"},
                                    testsupport::ChildProcess::Output::discardAll);
    ASSERT_TRUE(settle([&] { return workspace.frontmostBundleID() == direct; }));
    ASSERT_TRUE(settle([&] { return !notices.empty() && notices.back() == direct; }));

    testsupport::ChildProcess stranger({"xterm", "-name", "kavostranger", "-class", "KavoStranger"},
                                       testsupport::ChildProcess::Output::discardAll);
    ASSERT_TRUE(settle([&] { return !notices.empty() && notices.back() == std::nullopt; }));
    EXPECT_EQ(workspace.frontmostBundleID(), std::nullopt);

    const auto apps = workspace.runningApps();
    ASSERT_EQ(apps.size(), 1u) << "the stranger's window resolves to no desktop file";
    EXPECT_EQ(apps.front().bundleID, direct);
    EXPECT_EQ(apps.front().name, "Direct");
    EXPECT_TRUE(apps.front().regular);

    // Raising the first again is one more notice.
    const std::size_t before = notices.size();
    std::optional<bool> active;
    workspace.activate(apps.front(), [&](bool result) { active = result; });
    ASSERT_TRUE(settle([&] { return active.has_value(); }));
    EXPECT_TRUE(*active);
    ASSERT_TRUE(settle([&] { return notices.size() > before; }));
    EXPECT_EQ(notices.back(), direct);

    // After the watch ends, nothing more arrives.
    watch.cancel();
    const std::size_t ended = notices.size();
    stranger.kill();
    pump(
        [&] {
            connections.events.dispatchPending();
            return false;
        },
        0.5);
    EXPECT_EQ(notices.size(), ended);
}

// Windows come and go while they are read: the X server reports the reads of
// vanished windows as errors, which must not end the process, and hands the
// ids of a departed client to the next one, which must not inherit the old
// window's app.
TEST_F(X11WorkspaceTest, WindowsThatVanishOrChangeHandsAreReadAfresh) {
    Subscription watch = workspace.onActivation([](const std::optional<std::string>&) {});
    // Only what a gesture reads: the frontmost app.
    auto readFront = [&] {
        connections.events.dispatchPending();
        return workspace.frontmostBundleID();
    };
    for (int round = 0; round < 3; ++round) {
        testsupport::ChildProcess xterm({"xterm", "-class", "KavoDirect"},
                                        testsupport::ChildProcess::Output::discardAll);
        ASSERT_TRUE(pump([&] { return readFront() == direct; }, 5.0));
        xterm.kill();
        // Read while the window goes.
        for (int read = 0; read < 20; ++read) {
            readFront();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        testsupport::ChildProcess stranger(
            {"xterm", "-name", "kavostranger", "-class", "KavoStranger"},
            testsupport::ChildProcess::Output::discardAll);
        ASSERT_TRUE(pump(
            [&] {
                readFront();
                const auto active = properties.window(properties.root(), "_NET_ACTIVE_WINDOW");
                const auto windowClass = active ? properties.windowClass(*active) : std::nullopt;
                const auto managed = properties.windows(properties.root(), "_NET_CLIENT_LIST");
                return windowClass && windowClass->className == "KavoStranger" && managed &&
                       std::find(managed->begin(), managed->end(), *active) != managed->end();
            },
            5.0));
        EXPECT_EQ(readFront(), std::nullopt) << "round " << round;
        EXPECT_TRUE(workspace.runningApps().empty()) << "round " << round;
    }
    EXPECT_GT(connections.queries.errorCount() + connections.events.errorCount(), 0u)
        << "no read hit a vanished window; the test did not test that";
}

TEST_F(X11WorkspaceTest, UnknownAndUnstartableIdsAreNotInstalled) {
    EXPECT_TRUE(workspace.urlForBundleID(launched));
    EXPECT_FALSE(workspace.urlForBundleID("dev.kavo.Unstartable"));
    EXPECT_FALSE(workspace.urlForBundleID("dev.kavo.Nowhere"));
    EXPECT_FALSE(workspace.urlForBundleID("../applications/dev.kavo.Launched"));
    std::optional<WorkspaceError> failure;
    opener.open("dev.kavo.Unstartable",
                [&](auto, std::optional<WorkspaceError> error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain, "KavoVevu");
    EXPECT_EQ(failure->code, 1);
}

} // namespace
} // namespace kavo
