// The focus probe against real applications in the harness's desktop (Xvfb,
// openbox, the accessibility bus): a Qt window of another process that
// exposes itself over AT-SPI, an xterm that does not, a frozen application,
// and a window of the test's own. Waits are bounded polls for a state the
// desktop reaches on its own; the one time bound (a frozen application) is
// loose.
#include "platform/linux/atspi/AtspiFocusProbe.h"

#include "platform/linux/x11/X11Connections.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace kavo {
namespace {

using Clock = std::chrono::steady_clock;
using testsupport::eventually;
using testsupport::millisecondsSince;
using namespace std::chrono_literals;

using Child = testsupport::ChildProcess;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

std::string x11Id(Window window) {
    char id[32];
    std::snprintf(id, sizeof id, "x11:0x%lx", window);
    return id;
}

class FocusProbeOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(probe_.isAvailable());
        ASSERT_TRUE(user_);
    }

    // Asks the window manager to bring `window` to the front, as a pager
    // would, and waits until it is the active window.
    void activate(Window window) {
        Display* d = user_.get();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(d, False);
        ASSERT_TRUE(eventually([&] {
            auto focus = probe_.snapshot();
            return focus && focus->window && focus->window->id == x11Id(window);
        })) << "the window manager did not activate "
            << x11Id(window);
    }

    // The snapshot, once the element comes from AT-SPI: a window shown a
    // moment ago registers with the accessibility bus on its own time.
    FocusSnapshot accessibleSnapshot() {
        std::optional<FocusSnapshot> focus;
        eventually([&] {
            focus = probe_.snapshot();
            return focus && focus->element && focus->element->id.starts_with("atspi:");
        });
        return focus.value_or(FocusSnapshot{});
    }

    // The fields window, started and in front.
    std::unique_ptr<Child> startFields(std::vector<std::string> prefix = {}) {
        prefix.push_back(KAVO_FOCUS_FIELDS_WINDOW);
        auto child = std::make_unique<Child>(prefix);
        auto ready = child->readLine();
        EXPECT_TRUE(ready && ready->starts_with("ready ")) << "the fields window did not start";
        if (ready && ready->starts_with("ready ")) {
            fieldsWindow_ = std::stoul(ready->substr(6), nullptr, 16);
            activate(fieldsWindow_);
        }
        return child;
    }

    Window inputFocus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(user_.get(), &focus, &revert);
        return focus;
    }

    X11Connections connections_;
    // What the tests ask of a field (its identity, its caret) should not
    // hang on how busy the machine is: a search may take up to 2 s here.
    // The frozen application is asked with the program's own budget.
    AtspiFocusProbe probe_{connections_, {.time = std::chrono::milliseconds(2000)}};
    std::unique_ptr<Display, DisplayCloser> user_{XOpenDisplay(nullptr)};
    Window fieldsWindow_ = 0;
};

TEST_F(FocusProbeOnDesktop, QtFieldsOfAnotherProcessByTheirAccessibleElements) {
    auto fields = startFields();
    ASSERT_TRUE(fields->command("plain"));
    const FocusSnapshot plain = accessibleSnapshot();
    ASSERT_TRUE(plain.element && plain.element->id.starts_with("atspi:"))
        << "the Qt window never showed up on the accessibility bus";
    EXPECT_EQ(plain.pid, fields->pid());
    EXPECT_FALSE(plain.ownApp);
    EXPECT_FALSE(plain.secure);
    EXPECT_EQ(plain.window, ElementRef{x11Id(fieldsWindow_)});
    EXPECT_EQ(plain.inputFocus, ElementRef{x11Id(inputFocus())});
    EXPECT_EQ(plain.pasteStyle, PasteStyle::standard);
    EXPECT_FALSE(plain.appName.empty());

    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        const auto again = probe_.snapshot();
        times.push_back(millisecondsSince(start));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->element, plain.element) << "the same field must keep its identity";
    }
    std::ranges::sort(times);
    std::printf("snapshot of a Qt field, 20 runs: min %.2f, median %.2f, max %.2f ms\n",
                times.front(), times[times.size() / 2], times.back());

    ASSERT_TRUE(fields->command("password"));
    const auto password = probe_.snapshot();
    ASSERT_TRUE(password && password->element);
    EXPECT_NE(password->element, plain.element);
    EXPECT_TRUE(password->element->id.starts_with("atspi:"));
    EXPECT_TRUE(password->secure);
    EXPECT_EQ(password->pid, fields->pid());

    ASSERT_TRUE(fields->command("plain"));
    const auto back = probe_.snapshot();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->element, plain.element);
    EXPECT_FALSE(back->secure);
}

TEST_F(FocusProbeOnDesktop, SelectionAndCaretOfTheFocusedField) {
    auto fields = startFields();
    ASSERT_TRUE(fields->command("plain"));
    ASSERT_TRUE(accessibleSnapshot().element);
    struct Step {
        std::string command;
        TextRange expected;
    };
    const std::vector<Step> steps = {
        {"caret 3", {3, 0}},
        {"caret 11", {11, 0}},
        {"select 8 2", {8, 2}},
        {"caret 0", {0, 0}},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(fields->command(step.command));
        const auto focus = probe_.snapshot();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->selection, step.expected) << step.command;
    }
}

TEST_F(FocusProbeOnDesktop, ApplicationsOutsideAtspiByTheirXFocusWindow) {
    struct Case {
        std::string name;
        std::vector<std::string> command;
        PasteStyle pasteStyle;
    };
    // Qt without the variable stays off the bus: desktop accessibility is
    // off in the harness, and nothing here turns it on.
    const std::vector<Case> cases = {
        {"xterm", {"xterm", "-e", "sleep", "600"}, PasteStyle::selectionTerminal},
        {"xterm as kitty",
         {"xterm", "-class", "kitty", "-e", "sleep", "600"},
         PasteStyle::terminal},
        {"Qt without accessibility",
         {"env", "-u", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", KAVO_FOCUS_FIELDS_WINDOW},
         PasteStyle::standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Child child(c.command);
        std::optional<FocusSnapshot> focus;
        ASSERT_TRUE(eventually([&] {
            focus = probe_.snapshot();
            return focus && focus->pid == child.pid() && focus->inputFocus;
        })) << "its window never came to the front";
        const auto start = Clock::now();
        focus = probe_.snapshot();
        std::printf("snapshot of %s: %.2f ms\n", c.name.c_str(), millisecondsSince(start));
        ASSERT_TRUE(focus && focus->inputFocus);
        EXPECT_EQ(focus->inputFocus->id, x11Id(inputFocus()));
        EXPECT_FALSE(focus->element);
        EXPECT_FALSE(focus->selection);
        EXPECT_FALSE(focus->secure);
        EXPECT_FALSE(focus->ownApp);
        EXPECT_EQ(focus->pasteStyle, c.pasteStyle);
    }
}

TEST_F(FocusProbeOnDesktop, AFrozenApplicationCostsAboutOneCallTimeOut) {
    auto fields = startFields();
    ASSERT_TRUE(fields->command("plain"));
    ASSERT_TRUE(accessibleSnapshot().element);

    ASSERT_EQ(kill(fields->pid(), SIGSTOP), 0);
    AtspiFocusProbe programs{connections_};
    const auto start = Clock::now();
    const auto focus = programs.snapshot();
    const double milliseconds = millisecondsSince(start);
    std::printf("snapshot of a frozen application: %.2f ms\n", milliseconds);
    kill(fields->pid(), SIGCONT);

    EXPECT_LT(milliseconds, 2000);
    ASSERT_TRUE(focus && focus->inputFocus);
    EXPECT_EQ(focus->pid, fields->pid());
    EXPECT_EQ(focus->inputFocus->id, x11Id(inputFocus()));
    EXPECT_FALSE(focus->element);
    EXPECT_FALSE(focus->selection);

    // Continued, it answers again.
    EXPECT_TRUE(accessibleSnapshot().element);
}

TEST_F(FocusProbeOnDesktop, OurOwnWindowInFront) {
    Display* d = user_.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(d, window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d, window);
    XSync(d, False);
    activate(window);

    const auto focus = probe_.snapshot();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->ownApp);
    EXPECT_EQ(focus->pid, getpid());
    XDestroyWindow(d, window);
    XSync(d, False);
}

} // namespace
} // namespace kavo
