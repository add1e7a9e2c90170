// Moving an app's window to the monitor under the pointer on Xvfb with two
// monitors, openbox and trayer (whose strut takes the bottom off the left
// monitor only): xterm windows of a desktop file in the harness's private
// data folder, the pointer moved through XTest, the real adapters and the
// main queue driven by hand.
#include "trakko/WindowPlacement.h"

#include "platform/fake/FakeMainQueue.h"
#include "platform/linux/gio/GioDesktopApps.h"
#include "platform/linux/x11/X11Batch.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11WindowControl.h"
#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RealTimePump.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Xlib after gtest: its macros rewrite gtest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace kavo {

void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ") " << rect.size.width << "x"
         << rect.size.height;
}

namespace {

namespace fs = std::filesystem;

const std::string placed = "dev.kavo.Placed";

Rect rect(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}

// Window space on the harness's desktop: the left monitor less trayer's
// 24-pixel strut, the right one whole.
const Rect leftVisible = rect(0, 0, 1920, 1056);
const Rect rightVisible = rect(1920, 0, 1920, 1080);

// The file is in place before GIO first reads the folders.
class DesktopFile : public ::testing::Environment {
public:
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr) << "run under scripts/desktop-harness";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        testsupport::writeFile(fs::path(dataHome) / "applications" / (placed + ".desktop"),
                               "[Desktop Entry]\nType=Application\nName=Placed\n"
                               "Exec=xterm -class KavoPlaced\nStartupWMClass=KavoPlaced\n");
    }
};

[[maybe_unused]] ::testing::Environment* const desktopFile =
    ::testing::AddGlobalTestEnvironment(new DesktopFile);

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

class WindowPlacementDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(connections.queries.isOpen());
        ASSERT_TRUE(user) << "the test's own connection did not open";
        ASSERT_TRUE(control.isTrusted()) << "no EWMH window manager";
    }

    // Starts an xterm of the app with these extra arguments and waits until
    // the window manager has framed it.
    std::unique_ptr<testsupport::ChildProcess> start(std::vector<std::string> arguments) {
        // The window of the test before is gone once the client list says so.
        EXPECT_TRUE(pump([&] { return control.windows(app).empty(); }, 3.0));
        // openbox opens windows on the monitor under the pointer.
        pointerTo(500, 500);
        arguments.insert(arguments.begin(), {"xterm", "-class", "KavoPlaced"});
        auto xterm = std::make_unique<testsupport::ChildProcess>(
            arguments, testsupport::ChildProcess::Output::discardAll);
        EXPECT_TRUE(pump([&] { return window().has_value(); }, 5.0)) << "no window";
        // openbox sets the extents as it frames the window.
        pump([&] { return false; }, 0.3);
        return xterm;
    }

    std::optional<WindowState> window() const {
        auto windows = control.windows(app);
        if (windows.empty() || !windows.front().frame) return std::nullopt;
        return windows.front();
    }

    void pointerTo(int x, int y) {
        XTestFakeMotionEvent(user.get(), -1, x, y, 0);
        XSync(user.get(), False);
    }

    // Asks the window manager to maximise the window both ways, as a
    // window's maximise button does.
    void maximise(std::uint64_t window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(window);
        event.xclient.message_type = XInternAtom(user.get(), "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // add
        event.xclient.data.l[1] =
            static_cast<long>(XInternAtom(user.get(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] =
            static_cast<long>(XInternAtom(user.get(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = 2; // from a pager
        XSendEvent(user.get(), DefaultRootWindow(user.get()), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(user.get(), False);
    }

    bool pump(const std::function<bool()>& done, double seconds) {
        return testsupport::pumpRealTime(queue, done, seconds);
    }

    const RunningApp app{placed, "Placed", ""};
    X11Connections connections;
    FakeMainQueue queue;
    GioDesktopApps apps;
    X11Workspace workspace{connections, queue, apps};
    XRandrDisplays displays{connections};
    X11WindowControl control{connections, displays, workspace};
    WindowPlacement placement{displays, control, queue};
    std::unique_ptr<Display, DisplayCloser> user{XOpenDisplay(nullptr)};
};

TEST_F(WindowPlacementDesktop, PointerScreenIsEachMonitorLessTheDocksStruts) {
    pointerTo(500, 500);
    EXPECT_EQ(placement.pointerScreen(), leftVisible);
    pointerTo(3000, 1079);
    EXPECT_EQ(placement.pointerScreen(), rightVisible)
        << "the desktop-wide work area would take trayer's 24 pixels off this monitor too";
}

TEST_F(WindowPlacementDesktop, PointerScreenIsNoneWithOneMonitor) {
    pointerTo(3000, 500);
    ASSERT_EQ(std::system("xrandr --delmonitor kavo-right"), 0);
    const auto alone = placement.pointerScreen();
    // Put the harness's second monitor back for the tests that follow.
    ASSERT_EQ(std::system("xrandr --setmonitor kavo-right 1920/508x1080/286+1920+0 none"), 0);
    EXPECT_EQ(alone, std::nullopt);
    EXPECT_EQ(placement.pointerScreen(), rightVisible);
}

// Windows go away between two requests as a matter of course: reads about
// one that is gone come back empty, and nothing reaches the error handler.
TEST_F(WindowPlacementDesktop, ReadsAboutAVanishedWindowComeBackEmpty) {
    auto xterm = start({});
    const auto alive = window();
    ASSERT_TRUE(alive);
    xterm->kill();
    // Out of the client list: the server has destroyed it.
    ASSERT_TRUE(pump([&] { return control.windows(app).empty(); }, 3.0));

    const std::uint64_t errors = connections.queries.errorCount();
    X11Batch batch(connections.queries);
    const auto state = batch.property(
        alive->id, XInternAtom(connections.queries.display(), "_NET_WM_STATE", False), 64);
    const auto geometry = batch.geometry(alive->id);
    EXPECT_FALSE(batch.takeProperty(state));
    EXPECT_FALSE(batch.takeGeometry(geometry));
    EXPECT_EQ(connections.queries.errorCount(), errors);
    control.setFrame(alive->id, {100, 100}, Size{300, 300});
    XSync(connections.queries.display(), False);
}

// Windows of the app made by hand, each with another type or a transient
// hint, as toolkits mark dialogs and panels.
TEST_F(WindowPlacementDesktop, TellsStandardWindowsDialogsAndOthersApart) {
    Display* display = user.get();
    auto make = [&](const char* type, Window transientFor) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 300, 200, 0, 0, 0);
        char instance[] = "kavoplaced";
        char className[] = "KavoPlaced";
        XClassHint hint{instance, className};
        XSetClassHint(display, window, &hint);
        if (type) {
            const Atom value = XInternAtom(display, type, False);
            XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                            XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        }
        if (transientFor) XSetTransientForHint(display, window, transientFor);
        XMapWindow(display, window);
        return window;
    };
    const Window normal = make("_NET_WM_WINDOW_TYPE_NORMAL", None);
    const Window dialog = make("_NET_WM_WINDOW_TYPE_DIALOG", None);
    const Window transient = make(nullptr, normal);
    const Window utility = make("_NET_WM_WINDOW_TYPE_UTILITY", None);
    XSync(display, False);
    ASSERT_TRUE(pump([&] { return control.windows(app).size() == 4; }, 3.0));

    std::map<std::uint64_t, WindowState::Role> roles;
    for (const WindowState& window : control.windows(app))
        roles[window.id] = window.role;
    EXPECT_EQ(roles[normal], WindowState::Role::standard);
    EXPECT_EQ(roles[dialog], WindowState::Role::dialog);
    EXPECT_EQ(roles[transient], WindowState::Role::dialog);
    EXPECT_EQ(roles[utility], WindowState::Role::other);
    // The focused window first: openbox gives it to the last one mapped.
    ASSERT_TRUE(pump([&] { return control.windows(app).front().focused; }, 3.0));

    for (const Window window : {utility, transient, dialog, normal})
        XDestroyWindow(display, window);
    XSync(display, False);
}

TEST_F(WindowPlacementDesktop, MovesTheWindowIntoTheMonitorUnderThePointer) {
    auto xterm = start({"-geometry", "80x24+100+100"});
    const auto before = window();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->role, WindowState::Role::standard);
    EXPECT_FALSE(before->minimized);
    EXPECT_LT(before->frame->maxX(), 1920) << "started on the left monitor";

    pointerTo(2500, 300);
    const auto target = placement.pointerScreen();
    ASSERT_EQ(target, rightVisible);
    placement.move(app, *target);
    // xterm keeps its size in whole character cells, so compare centres.
    auto centred = [&] {
        const auto now = window();
        return now && std::abs(now->frame->midX() - target->midX()) <= 4 &&
               std::abs(now->frame->midY() - target->midY()) <= 4;
    };
    ASSERT_TRUE(pump(centred, 2.0)) << "frame now at " << testing::PrintToString(window()->frame);
    EXPECT_EQ(window()->frame->size, before->frame->size) << "a smaller window keeps its size";
}

TEST_F(WindowPlacementDesktop, ShrinksAWindowLargerThanTheTargetIntoIt) {
    // 340 columns by 100 rows of 6x13 cells: wider and taller than a monitor.
    auto xterm = start({"-geometry", "340x100+0+0"});
    const auto before = window();
    ASSERT_TRUE(before);
    ASSERT_GT(before->frame->width(), 1920);

    pointerTo(2500, 300);
    placement.move(app, rightVisible);
    auto inside = [&] {
        const auto now = window();
        return now && now->frame->minX() >= rightVisible.minX() - 1 &&
               now->frame->maxX() <= rightVisible.maxX() + 1 &&
               now->frame->minY() >= rightVisible.minY() - 1 &&
               now->frame->maxY() <= rightVisible.maxY() + 1;
    };
    EXPECT_TRUE(pump(inside, 2.0)) << "frame now at " << testing::PrintToString(window()->frame);
}

// openbox maximises the window again on the monitor it now sits on.
TEST_F(WindowPlacementDesktop, AMaximisedWindowEndsMaximisedOnTheTarget) {
    auto xterm = start({"-geometry", "80x24+100+100"});
    ASSERT_TRUE(window());
    maximise(window()->id);
    ASSERT_TRUE(pump([&] { return window() && window()->frame->width() >= 1900; }, 3.0))
        << "openbox did not maximise the window";
    EXPECT_LT(window()->frame->midX(), 1920);

    pointerTo(2500, 300);
    placement.move(app, rightVisible);
    auto there = [&] {
        const auto now = window();
        return now && now->frame->minX() >= rightVisible.minX() - 1 &&
               now->frame->width() >= 1900 && now->frame->height() >= 1050;
    };
    EXPECT_TRUE(pump(there, 2.0)) << "frame now at " << testing::PrintToString(window()->frame);
}

TEST_F(WindowPlacementDesktop, LeavesAFullScreenWindowAlone) {
    auto xterm = start({"-fullscreen"});
    ASSERT_TRUE(pump([&] { return window() && window()->fullScreen; }, 3.0))
        << "xterm did not go full screen";
    const auto before = window();
    EXPECT_EQ(before->frame, rect(0, 0, 1920, 1080));

    pointerTo(2500, 300);
    placement.move(app, rightVisible);
    pump([] { return false; }, 2.0);
    EXPECT_EQ(window()->frame, before->frame);
}

} // namespace
} // namespace kavo
