// Moving an app's window to the display under the pointer, over scripted
// displays and windows on virtual time.
#include "trakko/WindowPlacement.h"

#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeWindowControl.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kavo {

// Google Test finds these PrintTo overloads by argument-dependent lookup in namespace kavo, so a
// failed EXPECT_EQ prints a Rect as "(x, y) WxH" instead of raw bytes.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ") " << rect.size.width << "x"
         << rect.size.height;
}
// Prints a move request as the window id and target origin, so a failing comparison of request
// lists shows which window went where.
void PrintTo(const FakeWindowControl::Request& request, std::ostream* out) {
    *out << "window " << request.id << " to (" << request.origin.x << ", " << request.origin.y
         << ")";
    // A request with an empty size is a plain move, so only a resize adds the " size WxH" part.
    if (request.size) *out << " size " << request.size->width << "x" << request.size->height;
}

namespace {

// Builds a Rect as {origin, size}, in the same order Rect's aggregate initialiser takes them.
Rect rect(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}

// Desktop space: two 1920x1080 displays side by side, the left one primary
// with a 24-point panel along its bottom.
const Screen left{rect(0, 0, 1920, 1080), rect(0, 24, 1920, 1056)};
// The right display has no panel, so its visible frame equals its whole frame.
const Screen right{rect(1920, 0, 1920, 1080), rect(1920, 0, 1920, 1080)};

// Desktop space counts y upward from the primary's bottom, and window space counts it down from
// the primary's top. For example, the left display's visible frame (0, 24, 1920, 1056) flips to y
// = 1080 - (24 + 1056) = 0, giving (0, 0, 1920, 1056). A single display or no display yields no
// screen, as does a point in a gap or off every display. Points on a display's edge rows still
// count as on it.
TEST(WindowPlacement, PointerScreenIsTheVisibleFrameUnderThePointerInWindowSpace) {
    // Primary on the right and taller; the second one to its left, top
    // edges level, so it starts 360 points up in desktop space.
    const Screen tallPrimary{rect(0, 0, 2560, 1440), rect(0, 0, 2560, 1400)};
    // Desktop y 360 plus height 1080 puts its top at 1440, level with the primary's top. It
    // therefore flips to window y 1440 - 1440 = 0, and the primary's 1400-high visible frame flips
    // to y 40.
    const Screen leftOfIt{rect(-1920, 360, 1920, 1080), rect(-1920, 360, 1920, 1080)};
    // A gap of 80 points between the two.
    const Screen apart{rect(2000, 0, 1920, 1080), rect(2000, 0, 1920, 1080)};
    struct Case {
        const char* name;
        std::vector<Screen> screens;
        Point pointer;
        std::optional<Rect> expected;
    };
    const Case cases[] = {
        {"one display", {left}, {500, 500}, std::nullopt},
        {"no display", {}, {500, 500}, std::nullopt},
        {"on the primary, above its bottom panel",
         {left, right},
         {500, 500},
         rect(0, 0, 1920, 1056)},
        {"on the second", {left, right}, {2500, 500}, rect(1920, 0, 1920, 1080)},
        {"top pixel row of the second", {left, right}, {3839, 1080}, rect(1920, 0, 1920, 1080)},
        {"bottom pixel row of the primary", {left, right}, {0, 1}, rect(0, 0, 1920, 1056)},
        {"between two displays", {left, apart}, {1950, 500}, std::nullopt},
        {"beyond every display", {left, right}, {5000, 500}, std::nullopt},
        {"primary not at the left: the display left of it",
         {tallPrimary, leftOfIt},
         {-100, 1000},
         rect(-1920, 0, 1920, 1080)},
        {"primary with a top panel", {tallPrimary, leftOfIt}, {100, 100}, rect(0, 40, 2560, 1400)},
    };
    // Fresh fakes for every case, so the screens and pointer of one case never leak into the next.
    for (const Case& c : cases) {
        FakeDisplays displays;
        FakeWindowControl windows;
        FakeMainQueue queue;
        displays.all = c.screens;
        displays.pointer = c.pointer;
        const WindowPlacement placement(displays, windows, queue);
        EXPECT_EQ(placement.pointerScreen(), c.expected) << c.name;
    }
}

// Key under which FakeWindowControl::byApp holds the scripted windows of the moved app.
const std::string app = "org.gnome.TextEditor";
// The right display's visible frame in window space.
const Rect target = rect(1920, 0, 1920, 1080);

// A plain standard-role window with the given frame; every other WindowState field keeps its
// default.
WindowState window(std::uint64_t id, Rect frame) {
    WindowState state;
    state.id = id;
    state.role = WindowState::Role::standard;
    state.frame = frame;
    return state;
}

// A 600x400 window on the left display, and where it goes when centred on
// the target.
const WindowState small = window(7, rect(100, 100, 600, 400));
// Centring 600x400 on (1920, 0, 1920, 1080) gives x = 1920 + (1920 - 600) / 2 = 2580 and y = (1080
// - 400) / 2 = 340. The empty size means the window is moved, not resized.
const FakeWindowControl::Request smallCentred{7, {2580, 340}, std::nullopt};

// A change to the app's windows, at a time after the move started.
struct Step {
    // Seconds after the move call at which act runs on the app's window list.
    double at;
    std::function<void(std::vector<WindowState>&)> act;
};

TEST(WindowPlacement, EachMoveWaitsForAWindowThenMovesItOnceOrLeavesItAlone) {
    // Takes the state by value, so each derived window is a changed copy and the shared constants
    // stay untouched.
    auto with = [](WindowState state, const std::function<void(WindowState&)>& change) {
        change(state);
        return state;
    };
    // Un-minimises the first of the app's windows, ending a wait on a minimised window.
    auto restore = [](std::vector<WindowState>& windows) { windows.at(0).minimized = false; };
    const WindowState minimised = with(small, [](WindowState& w) { w.minimized = true; });
    // A focused window whose role is neither standard nor dialog. Cases use it to check that such
    // a window is never the one moved.
    const WindowState panel = with(window(3, rect(0, 0, 200, 900)), [](WindowState& w) {
        w.role = WindowState::Role::other;
        w.focused = true;
    });
    struct Case {
        const char* name;
        std::vector<WindowState> windows;
        std::vector<Step> script;
        std::vector<FakeWindowControl::Request> expected;
        bool trusted = true;
    };
    // Sizes: 2500x1200 is clamped to the target's 1920x1080 at its origin. 800x1200 keeps its
    // width, so x = 1920 + (1920 - 800) / 2 = 2480. A window that cannot be resized keeps its size
    // and goes to the target's top-left, (1920, 0). The "mostly on" window spans 1800..2800, so
    // its centre at 2300 already lies on the target and it is left alone.
    const Case cases[] = {
        {"smaller than the target: centred, size kept", {small}, {}, {smallCentred}},
        {"no window until 0.25 s", {}, {{0.25, [](auto& w) { w = {small}; }}}, {smallCentred}},
        {"minimised until 0.95 s", {minimised}, {{0.95, restore}}, {smallCentred}},
        {"minimised past the 1.5 s limit", {minimised}, {{1.6, restore}}, {}},
        {"app gone while minimised", {minimised}, {{0.5, [](auto& w) { w.clear(); }}}, {}},
        {"larger than the target: shrunk to it",
         {window(7, rect(0, 0, 2500, 1200))},
         {},
         {{7, {1920, 0}, Size{1920, 1080}}}},
        {"taller only: shrunk in height",
         {window(7, rect(0, 0, 800, 1200))},
         {},
         {{7, {2480, 0}, Size{800, 1080}}}},
        {"larger and not resizable: moved only",
         {with(window(7, rect(0, 0, 2500, 1200)), [](WindowState& w) { w.resizable = false; })},
         {},
         {{7, {1920, 0}, std::nullopt}}},
        {"full screen", {with(small, [](WindowState& w) { w.fullScreen = true; })}, {}, {}},
        {"not movable", {with(small, [](WindowState& w) { w.movable = false; })}, {}, {}},
        {"already on the target", {window(7, rect(2000, 100, 600, 400))}, {}, {}},
        {"mostly on the target, centre on it", {window(7, rect(1800, 100, 1000, 400))}, {}, {}},
        {"half on the target: moved", {window(7, rect(1620, 100, 600, 400))}, {}, {smallCentred}},
        {"vanished mid-read: no frame",
         {with(small, [](WindowState& w) { w.frame.reset(); })},
         {},
         {}},
        {"only a focused panel", {panel}, {}, {}},
        {"only a panel, unfocused, past the limit",
         {with(panel, [](WindowState& w) { w.focused = false; })},
         {},
         {}},
        {"focused panel over the main window: the main window", {panel, small}, {}, {smallCentred}},
        {"focused dialog",
         {with(small,
               [](WindowState& w) {
                   // A focused dialog counts as the window to move, unlike the focused panel
                   // above.
                   w.role = WindowState::Role::dialog;
                   w.focused = true;
               })},
         {},
         {smallCentred}},
        {"minimised main window under a panel: waited for",
         {with(panel, [](WindowState& w) { w.focused = false; }), minimised},
         {{0.4, [](auto& w) { w.at(1).minimized = false; }}},
         {smallCentred}},
        {"no window manager to ask", {small}, {}, {}, false},
    };
    // The trusted flag set up here is what the last case turns off, and that case expects no
    // request at all.
    for (const Case& c : cases) {
        FakeDisplays displays;
        FakeWindowControl windows;
        FakeMainQueue queue;
        windows.trusted = c.trusted;
        windows.byApp[app] = c.windows;
        WindowPlacement placement(displays, windows, queue);

        // Step times are relative to this start, so the fake clock's starting uptime does not
        // matter.
        const double start = queue.uptime();
        placement.move(RunningApp{app, "Text Editor", ""}, target);
        // The move must only schedule work; any request must come from a later attempt on the
        // queue.
        EXPECT_TRUE(windows.requests.empty()) << c.name << ": moved inside the call";
        for (const Step& step : c.script) {
            // Advances by the difference so the clock lands exactly on start + at. This relies on
            // each script listing its steps in rising time order.
            queue.advance(start + step.at - queue.uptime());
            step.act(windows.byApp[app]);
        }
        // Three seconds is past the 1.5 s limit, so every attempt has either moved its window or
        // given up by now.
        queue.advance(start + 3.0 - queue.uptime());
        EXPECT_EQ(windows.requests, c.expected) << c.name;
        // A timer still active here would mean attempts keep running after the move is settled.
        EXPECT_EQ(queue.activeTimers(), 0u) << c.name << ": attempts go on";
    }
}

// Uses one long-lived placement on a heap pointer, so it can be destroyed midway while a move
// still waits.
TEST(WindowPlacement, AttemptsEndAtTheLimitAndWithThePlacement) {
    FakeDisplays displays;
    FakeWindowControl windows;
    FakeMainQueue queue;
    auto placement = std::make_unique<WindowPlacement>(displays, windows, queue);
    WindowState waiting = small;
    waiting.minimized = true;
    windows.byApp[app] = {waiting};

    // Two moves for two gestures overlap, each with its own limit.
    placement->move(RunningApp{app, "", ""}, target);
    // The first move starts at t=0 and the second at t=1.0, both against a minimised window.
    queue.advance(1.0);
    placement->move(RunningApp{app, "", ""}, rect(0, 1080, 1920, 1080));
    queue.advance(1.0);
    // Un-minimised at t=2.0. This is past the first move's 1.5 s limit but within the second's,
    // which runs until t=2.5.
    windows.byApp[app][0].minimized = false;
    queue.advance(0.1);
    // The second target (0, 1080, 1920, 1080) centres 600x400 at x = (1920 - 600) / 2 = 660 and y
    // = 1080 + (1080 - 400) / 2 = 1420.
    EXPECT_EQ(windows.requests,
              (std::vector<FakeWindowControl::Request>{{7, {660, 1420}, std::nullopt}}))
        << "only the second move is still waiting";

    // Destroying the placement drops a move still waiting.
    windows.byApp[app][0].minimized = true;
    // A third move starts on the again-minimised window and is still waiting when the placement is
    // destroyed at +0.35 s.
    placement->move(RunningApp{app, "", ""}, target);
    queue.advance(0.35);
    placement.reset();
    windows.byApp[app][0].minimized = false;
    queue.advance(2.0);
    // Still only the earlier request: the window became movable after destruction, but nothing was
    // left to move it.
    EXPECT_EQ(windows.requests.size(), 1u);
    // Destruction also left no timer behind on the queue.
    EXPECT_EQ(queue.activeTimers(), 0u);
}

} // namespace
} // namespace kavo
