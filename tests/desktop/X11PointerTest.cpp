// The X11 pointer and display adapters against a real X server
// (scripts/desktop-harness: Xvfb as one 3840x1080 screen split into two
// 1920x1080 monitors, none flagged primary, and openbox). A connection of
// the test's own plays the user, moving and clicking through XTest; round
// trips on it and on the event connection make every event the server sent
// arrive before the test looks, so nothing here waits on a clock.
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "platform/linux/x11/XiPointerEvents.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace kavo {

void PrintTo(const PointerEvent& event, std::ostream* out) {
    const char* kinds[] = {"moved", "button", "scroll"};
    *out << kinds[static_cast<int>(event.kind)] << " at (" << event.location.x << ", "
         << event.location.y << ") flags 0x" << std::hex << event.flags << std::dec
         << (event.buttonsDown ? " buttons down" : "") << " t " << event.timestamp;
}
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ") " << rect.size.width << "x"
         << rect.size.height;
}
void PrintTo(const Screen& screen, std::ostream* out) {
    PrintTo(screen.frame, out);
    *out << " visible ";
    PrintTo(screen.visibleFrame, out);
}

namespace {

using namespace Modifier;
using Kind = PointerEvent::Kind;

// X keycodes of the us layout.
constexpr unsigned altL = 64, controlL = 37, shiftL = 50, superL = 133, capsLock = 66, numLock = 77;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayCloser>;

Rect rect(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}

class X11Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(pointer_.isAvailable()) << "the X server lacks XInput 2.2";
        ASSERT_TRUE(user_) << "the test's own connection did not open";
        subscription_ = watch();
        // Start every test from a known place on the left monitor.
        moveTo(960, 540);
        events();
    }

    void TearDown() override {
        // Leave no key or button down for the next test, whatever failed.
        for (unsigned key : keymap_.heldKeys())
            XTestFakeKeyEvent(user_.get(), key, False, 0);
        for (unsigned button : {1u, 2u, 8u})
            XTestFakeButtonEvent(user_.get(), button, False, 0);
        XSync(user_.get(), False);
    }

    // A watch whose selection the server has taken in: requests of two
    // clients are handled in no fixed order, so without the round trip the
    // user's next move could come first and go unheard.
    Subscription watch() {
        Subscription watch =
            pointer_.watch([this](const PointerEvent& event) { seen_.push_back(event); });
        XSync(connections_.events.display(), False);
        return watch;
    }

    void moveTo(int x, int y) { XTestFakeMotionEvent(user_.get(), -1, x, y, 0); }
    void moveBy(int dx, int dy) { XTestFakeRelativeMotionEvent(user_.get(), dx, dy, 0); }
    void click(unsigned button) {
        XTestFakeButtonEvent(user_.get(), button, True, 0);
        XTestFakeButtonEvent(user_.get(), button, False, 0);
    }
    void key(unsigned xKeyCode, bool down) { XTestFakeKeyEvent(user_.get(), xKeyCode, down, 0); }

    // The events for everything the user did so far, delivered as one
    // drained batch. Once the user's connection has synced, the server has
    // handled its input; a round trip on the event connection then brings
    // in every event sent before the reply.
    std::vector<PointerEvent> events() {
        XSync(user_.get(), False);
        XSync(connections_.events.display(), False);
        connections_.events.dispatchPending();
        return std::exchange(seen_, {});
    }

    X11Connections connections_;
    X11Keymap keymap_{connections_};
    XRandrDisplays displays_{connections_};
    XiPointerEvents pointer_{connections_, keymap_, displays_};
    DisplayPointer user_{XOpenDisplay(nullptr)};
    Subscription subscription_;
    std::vector<PointerEvent> seen_;
};

TEST_F(X11Pointer, MovesOnBothMonitorsArriveInDesktopSpaceWithRisingTimes) {
    struct Step {
        // Absolute root position, or a relative move when `relative`.
        int x, y;
        bool relative;
        Point location;
    };
    const Step steps[] = {
        {100, 100, false, {100, 980}},   {0, 1079, false, {0, 1}},
        {2500, 300, false, {2500, 780}}, {3839, 0, false, {3839, 1080}},
        {-40, 25, true, {3799, 1055}},   {1900, 1000, false, {1900, 80}},
        {30, -20, true, {1930, 100}},
    };
    double previous = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << (step.relative ? "by " : "to ") << step.x << ", " << step.y);
        step.relative ? moveBy(step.x, step.y) : moveTo(step.x, step.y);
        const std::vector<PointerEvent> seen = events();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, Kind::moved);
        EXPECT_EQ(seen[0].location, step.location);
        EXPECT_EQ(seen[0].flags, 0u);
        EXPECT_FALSE(seen[0].buttonsDown);
        EXPECT_GE(seen[0].timestamp, previous);
        previous = seen[0].timestamp;
    }
}

TEST_F(X11Pointer, PressesAreButtonsAndWheelButtonsAreScrolls) {
    struct Case {
        unsigned button;
        Kind kind;
    };
    // Not 3 and 2 on the root: openbox opens its menus for them.
    const Case cases[] = {{1, Kind::button}, {8, Kind::button}, {4, Kind::scroll},
                          {5, Kind::scroll}, {6, Kind::scroll}, {7, Kind::scroll}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button);
        click(c.button);
        const std::vector<PointerEvent> seen = events();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, c.kind);
        EXPECT_EQ(seen[0].location, (Point{960, 540}));
        EXPECT_FALSE(seen[0].buttonsDown) << "released in the same batch";
    }
}

TEST_F(X11Pointer, AHeldButtonShowsOnItsPressAndOnMovesUntilReleased) {
    XTestFakeButtonEvent(user_.get(), 1, True, 0);
    std::vector<PointerEvent> seen = events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::button);
    EXPECT_TRUE(seen[0].buttonsDown);

    moveBy(15, 0);
    seen = events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::moved);
    EXPECT_TRUE(seen[0].buttonsDown);

    // A release is no event of its own; the next move tells.
    XTestFakeButtonEvent(user_.get(), 1, False, 0);
    EXPECT_TRUE(events().empty());
    moveBy(15, 0);
    seen = events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].buttonsDown);
    EXPECT_EQ(seen[0].location, (Point{990, 540}));
}

TEST_F(X11Pointer, HeldModifiersGiveTheirBitsAndLocksGiveNone) {
    struct Case {
        std::vector<unsigned> held;
        ModifierFlags flags;
    };
    const Case cases[] = {
        {{altL}, option},
        {{shiftL}, shift},
        {{superL}, command},
        {{controlL, altL}, control | option},
        {{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << c.flags);
        for (unsigned k : c.held)
            key(k, true);
        moveBy(5, 5);
        const std::vector<PointerEvent> seen = events();
        for (unsigned k : c.held)
            key(k, false);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].flags, c.flags);
    }

    // Caps Lock and Num Lock on: their X bits are set, and count for nothing.
    for (unsigned lock : {capsLock, numLock}) {
        key(lock, true);
        key(lock, false);
    }
    key(altL, true);
    moveBy(5, 5);
    const std::vector<PointerEvent> seen = events();
    key(altL, false);
    for (unsigned lock : {capsLock, numLock}) {
        key(lock, true);
        key(lock, false);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].flags, option);
}

TEST_F(X11Pointer, ABurstOfMotionCostsOneQueryAndGivesOneSample) {
    // Count what the server sent, to show the burst really was many events.
    int rawMotions = 0;
    const int xiOpcode = connections_.events.xiOpcode();
    Subscription counter = connections_.events.onEvent([&](XEvent& event) {
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == xiOpcode &&
            event.xcookie.evtype == XI_RawMotion)
            ++rawMotions;
    });
    const std::uint64_t queriesBefore = pointer_.pointerQueries();
    for (int i = 0; i < 200; ++i)
        moveBy(i % 2 ? 3 : -1, 0);
    click(4);
    moveBy(-100, 10);

    const std::vector<PointerEvent> seen = events();
    EXPECT_EQ(rawMotions, 201);
    EXPECT_EQ(pointer_.pointerQueries() - queriesBefore, 1u);
    // The wheel keeps its place in the batch; every motion folds into one
    // sample at the end, where the pointer is now.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Kind::scroll);
    EXPECT_EQ(seen[1].kind, Kind::moved);
    EXPECT_EQ(seen[1].location, (Point{1060, 530}));
    EXPECT_LE(seen[0].timestamp, seen[1].timestamp);
}

TEST_F(X11Pointer, AnotherClientsPointerGrabDoesNotStopTheEvents) {
    DisplayPointer grabber(XOpenDisplay(nullptr));
    ASSERT_TRUE(grabber);
    ASSERT_EQ(XGrabPointer(grabber.get(), DefaultRootWindow(grabber.get()), False,
                           ButtonPressMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                           None, CurrentTime),
              GrabSuccess);
    XSync(grabber.get(), False);

    moveTo(2000, 200);
    click(1);
    const std::vector<PointerEvent> seen = events();
    XUngrabPointer(grabber.get(), CurrentTime);
    XSync(grabber.get(), False);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Kind::moved);
    EXPECT_EQ(seen[1].kind, Kind::button);
    EXPECT_EQ(seen[1].location, (Point{2000, 880}));
}

TEST_F(X11Pointer, DroppingTheLastWatchStopsCallbacksAndQueries) {
    Subscription second = watch();
    subscription_.cancel();
    moveBy(10, 0);
    EXPECT_EQ(events().size(), 1u) << "the second watch still hears";

    second.cancel();
    const std::uint64_t queries = pointer_.pointerQueries();
    moveBy(10, 0);
    click(1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(pointer_.pointerQueries(), queries);

    // Watching again selects the raw events again.
    subscription_ = watch();
    moveBy(10, 0);
    const std::vector<PointerEvent> seen = events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].location, (Point{990, 540}));
}

class X11Displays : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(user_) << "the test's own connection did not open";
        workArea_ = XInternAtom(user_.get(), "_NET_WORKAREA", False);
        saved_ = readWorkArea();
    }

    void TearDown() override {
        // Give the window manager its own work area back.
        setWorkArea(saved_);
    }

    std::optional<std::vector<long>> readWorkArea() {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(user_.get(), DefaultRootWindow(user_.get()), workArea_, 0, 1024, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data);
        std::optional<std::vector<long>> values;
        if (data && type == XA_CARDINAL && format == 32) {
            const auto* longs = reinterpret_cast<const long*>(data);
            values.emplace(longs, longs + items);
        }
        if (data) XFree(data);
        return values;
    }

    // Replaces the window manager's work area, or removes it.
    void setWorkArea(const std::optional<std::vector<long>>& values) {
        Window root = DefaultRootWindow(user_.get());
        if (values)
            XChangeProperty(user_.get(), root, workArea_, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(values->data()),
                            static_cast<int>(values->size()));
        else
            XDeleteProperty(user_.get(), root, workArea_);
        XSync(user_.get(), False);
    }

    X11Connections connections_;
    XRandrDisplays displays_{connections_};
    DisplayPointer user_{XOpenDisplay(nullptr)};
    Atom workArea_ = None;
    std::optional<std::vector<long>> saved_;
};

// One rectangle for each virtual desktop, as a window manager writes it.
std::vector<long> onEveryDesktop(long x, long y, long width, long height) {
    std::vector<long> values;
    for (int desktop = 0; desktop < 8; ++desktop)
        values.insert(values.end(), {x, y, width, height});
    return values;
}

// Hides the window manager's EWMH check from the adapter for one test, as
// if none ran, and puts it back.
class HiddenWindowManager {
public:
    explicit HiddenWindowManager(Display* display)
        : display_(display)
        , property_(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, DefaultRootWindow(display_), property_, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data);
        if (data && type == XA_WINDOW && format == 32 && items == 1)
            check_ = *reinterpret_cast<const Window*>(data);
        if (data) XFree(data);
        XDeleteProperty(display_, DefaultRootWindow(display_), property_);
        XSync(display_, False);
    }
    ~HiddenWindowManager() {
        if (check_ != None)
            XChangeProperty(display_, DefaultRootWindow(display_), property_, XA_WINDOW, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&check_), 1);
        XSync(display_, False);
    }
    HiddenWindowManager(const HiddenWindowManager&) = delete;
    HiddenWindowManager& operator=(const HiddenWindowManager&) = delete;

private:
    Display* display_;
    Atom property_;
    Window check_ = None;
};

// With a window manager the docks' struts decide (none on this desktop), not
// the work area, which is one rectangle for the whole desktop.
TEST_F(X11Displays, WithAWindowManagerTheWorkAreaDoesNotCutTheScreens) {
    setWorkArea(onEveryDesktop(0, 0, 3840, 1056));
    const std::vector<Screen> screens = displays_.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].visibleFrame, rect(0, 0, 1920, 1080));
    EXPECT_EQ(screens[1].visibleFrame, rect(1920, 0, 1920, 1080));
}

TEST_F(X11Displays, WithoutAWindowManagerTheWorkAreaGivesTheFreePart) {
    HiddenWindowManager hidden(user_.get());
    struct Case {
        const char* name;
        std::optional<std::vector<long>> workArea;
        Rect leftVisible, rightVisible;
    };
    const Case cases[] = {
        {"left dock and top bar", onEveryDesktop(64, 30, 3776, 1050), rect(64, 0, 1856, 1050),
         rect(1920, 0, 1920, 1050)},
        {"bottom panel", onEveryDesktop(0, 0, 3840, 1056), rect(0, 24, 1920, 1056),
         rect(1920, 24, 1920, 1056)},
        {"no work area", std::nullopt, rect(0, 0, 1920, 1080), rect(1920, 0, 1920, 1080)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWorkArea(c.workArea);
        const std::vector<Screen> screens = displays_.screens();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[0], (Screen{rect(0, 0, 1920, 1080), c.leftVisible}));
        EXPECT_EQ(screens[1], (Screen{rect(1920, 0, 1920, 1080), c.rightVisible}));
    }
}

// Redefines the right monitor for one test and puts the harness's back.
class RightMonitor {
public:
    explicit RightMonitor(const char* geometry) {
        run(std::string("xrandr --delmonitor kavo-right && xrandr --setmonitor ") + geometry);
    }
    ~RightMonitor() {
        run("xrandr --delmonitor kavo-right; xrandr --delmonitor '*kavo-right'; "
            "xrandr --setmonitor kavo-right 1920/508x1080/286+1920+0 none");
    }
    RightMonitor(const RightMonitor&) = delete;
    RightMonitor& operator=(const RightMonitor&) = delete;

private:
    static void run(const std::string& command) {
        EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }
};

TEST_F(X11Displays, AMonitorFlaggedPrimaryComesFirstAndMovesTheOrigin) {
    // Monitors set this way change without any RandR event; the next read
    // must see them all the same.
    RightMonitor primary("'*kavo-right' 1920/508x1000/286+1920+80 none");
    const std::vector<Screen> screens = displays_.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].frame, rect(0, 0, 1920, 1000));
    EXPECT_EQ(screens[1].frame, rect(-1920, 0, 1920, 1080));

    XTestFakeMotionEvent(user_.get(), -1, 1000, 100, 0);
    XSync(user_.get(), False);
    EXPECT_EQ(displays_.pointerLocation(), (Point{-920, 980}));
}

TEST_F(X11Displays, ThePointerLocationIsInDesktopSpace) {
    struct Case {
        int x, y;
        Point location;
    };
    const Case cases[] = {{10, 20, {10, 1060}}, {1919, 1079, {1919, 1}}, {2900, 400, {2900, 680}}};
    for (const Case& c : cases) {
        XTestFakeMotionEvent(user_.get(), -1, c.x, c.y, 0);
        XSync(user_.get(), False);
        EXPECT_EQ(displays_.pointerLocation(), c.location) << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace kavo
