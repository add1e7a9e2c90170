// The real kavo-flow program on the harness's desktop (Xvfb split in two
// monitors, openbox, trayer as the tray, the accessibility bus, an empty
// keyring): its icon in the tray, the popover a click on it opens, the
// dashboard, one copy per session and the ways it ends. The test is the
// user: it clicks with XTest where the X server and the accessibility bus
// say things are, and reads back what the desktop shows. Every wait is a
// bounded poll for a state the desktop reaches on its own.
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempFolder.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <atspi/atspi.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>
// After gtest and Qt, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::eventually;
using testsupport::millisecondsSince;
using namespace std::chrono_literals;
using Child = testsupport::ChildProcess;

// The harness's screen: two monitors of 1920x1080 side by side, trayer's
// panel at the bottom right of the left one.
constexpr int monitorWidth = 1920;
constexpr int monitorHeight = 1080;
constexpr int panelHeight = 24;
constexpr const char* busName = "dk.quorrel.kavovoice";

// Windows come and go while the test looks at them: a request on one that
// just went away is not an error here.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;

    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    bool contains(const Box& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.width << "x" << box.height << "+" << box.x << "+" << box.y;
}

// The desktop as the X server tells it, and the user's pointer on it.
class XDesktop {
public:
    XDesktop()
        : display_(XOpenDisplay(nullptr)) {
        XSetErrorHandler(ignoreXErrors);
    }
    ~XDesktop() {
        if (display_) XCloseDisplay(display_);
    }
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool ready() const { return display_ != nullptr; }
    Window root() const { return DefaultRootWindow(display_); }

    // WM_CLASS as (instance, class).
    std::optional<std::pair<std::string, std::string>> windowClass(Window window) {
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) return std::nullopt;
        std::pair<std::string, std::string> result{hint.res_name ? hint.res_name : "",
                                                   hint.res_class ? hint.res_class : ""};
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return result;
    }
    std::optional<unsigned long> cardinal(Window window, const char* name) {
        auto values = longs(window, name, XA_CARDINAL);
        if (values.empty()) return std::nullopt;
        return values.front();
    }
    std::vector<unsigned long> atoms(Window window, const char* name) {
        return longs(window, name, XA_ATOM);
    }
    // The window's type: the first of its _NET_WM_WINDOW_TYPE list, the
    // others being fallbacks for window managers that do not know it.
    bool hasType(Window window, const char* type) {
        const auto types = atoms(window, "_NET_WM_WINDOW_TYPE");
        return !types.empty() && types.front() == atom(type);
    }
    std::vector<Window> clients() {
        std::vector<Window> windows;
        for (unsigned long id : longs(root(), "_NET_CLIENT_LIST", XA_WINDOW))
            windows.push_back(id);
        return windows;
    }
    std::optional<Window> activeWindow() {
        auto values = longs(root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (values.empty() || values.front() == 0) return std::nullopt;
        return values.front();
    }
    std::vector<Window> children(Window window) {
        Window rootReturn = 0, parent = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(display_, window, &rootReturn, &parent, &list, &count)) {
            result.assign(list, list + count);
            if (list) XFree(list);
        }
        return result;
    }
    // Every window under `top` (itself included) for which `match` holds.
    std::vector<Window> descendants(Window top, const std::function<bool(Window)>& match) {
        std::vector<Window> found, stack{top};
        while (!stack.empty()) {
            const Window window = stack.back();
            stack.pop_back();
            if (match(window)) found.push_back(window);
            for (Window child : children(window))
                stack.push_back(child);
        }
        return found;
    }
    bool isViewable(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.map_state == IsViewable;
    }
    // The window's place on the root window.
    std::optional<Box> place(Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child))
            return std::nullopt;
        return Box{x, y, attributes.width, attributes.height};
    }

    void click(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }
    void click(const Box& box) { click(box.centreX(), box.centreY()); }

    // Ends the client that owns `window`: its connection is closed, and a
    // program such as trayer exits with it.
    void killClient(Window window) {
        XKillClient(display_, window);
        XSync(display_, False);
    }

    // What a pager's close button does.
    void requestClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_CLOSE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;
        XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XSync(display_, False);
    }

    // The whole screen, both monitors.
    QImage grab() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, root(), &attributes);
        return grab(Box{0, 0, attributes.width, attributes.height});
    }
    // What the screen shows in `area`.
    QImage grab(const Box& area) {
        XImage* image =
            XGetImage(display_, root(), area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (!image) return {};
        QImage copy;
        if (image->bits_per_pixel == 32)
            copy = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                          image->bytes_per_line, QImage::Format_RGB32)
                       .copy();
        XDestroyImage(image);
        return copy;
    }

private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }
    std::vector<unsigned long> longs(Window window, const char* name, Atom type) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> result;
        if (XGetWindowProperty(display_, window, atom(name), 0, 1024, False, type, &actualType,
                               &format, &count, &after, &data) == Success &&
            actualType == type && format == 32 && data) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            result.assign(values, values + count);
        }
        if (data) XFree(data);
        return result;
    }

    Display* display_;
};

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, GObjectUnref>;

// The program's windows as a screen reader sees them on the accessibility
// bus. Always fresh answers: nothing of the library's cache.
class ScreenReader {
public:
    ScreenReader() {
        const int status = atspi_init();
        ready_ = status == 0 || status == 1;
        if (ready_) desktop_.reset(atspi_get_desktop(0));
        if (desktop_) atspi_accessible_set_cache_mask(desktop_.get(), ATSPI_CACHE_NONE);
    }

    bool ready() const { return ready_ && desktop_; }

    // The application of process `pid`, once it has registered.
    Accessible application(pid_t pid) {
        const int count = atspi_accessible_get_child_count(desktop_.get(), nullptr);
        for (int i = 0; i < count; ++i) {
            Accessible application(atspi_accessible_get_child_at_index(desktop_.get(), i, nullptr));
            if (application && static_cast<pid_t>(atspi_accessible_get_process_id(application.get(),
                                                                                  nullptr)) == pid)
                return application;
        }
        return nullptr;
    }
    // The first element under `top` (depth first, top included) of that
    // name, whose role passes `role`.
    Accessible find(AtspiAccessible* top, const std::string& name,
                    const std::function<bool(AtspiRole)>& role) {
        if (!top) return nullptr;
        if (nameOf(top) == name && role(atspi_accessible_get_role(top, nullptr)))
            return Accessible(static_cast<AtspiAccessible*>(g_object_ref(top)));
        const int count = atspi_accessible_get_child_count(top, nullptr);
        for (int i = 0; i < count; ++i) {
            Accessible child(atspi_accessible_get_child_at_index(top, i, nullptr));
            if (Accessible found = find(child.get(), name, role)) return found;
        }
        return nullptr;
    }
    // The first element under `top` of that name that is on show: the
    // dashboard keeps the pages visited before, hidden, in its tree.
    Accessible findShowing(AtspiAccessible* top, const std::string& name,
                           const std::function<bool(AtspiRole)>& role) {
        if (!top) return nullptr;
        if (nameOf(top) == name && has(top, ATSPI_STATE_SHOWING) &&
            role(atspi_accessible_get_role(top, nullptr)))
            return Accessible(static_cast<AtspiAccessible*>(g_object_ref(top)));
        const int count = atspi_accessible_get_child_count(top, nullptr);
        for (int i = 0; i < count; ++i) {
            Accessible child(atspi_accessible_get_child_at_index(top, i, nullptr));
            if (child && !has(child.get(), ATSPI_STATE_SHOWING)) continue;
            if (Accessible found = findShowing(child.get(), name, role)) return found;
        }
        return nullptr;
    }
    // The top-level window of the program that holds an element of that
    // name and role: the popover holds "Afslut", the dashboard "Indtal".
    Accessible window(pid_t pid, const std::string& holding,
                      const std::function<bool(AtspiRole)>& role) {
        Accessible app = application(pid);
        if (!app) return nullptr;
        const int count = atspi_accessible_get_child_count(app.get(), nullptr);
        for (int i = 0; i < count; ++i) {
            Accessible top(atspi_accessible_get_child_at_index(app.get(), i, nullptr));
            if (top && find(top.get(), holding, role)) return top;
        }
        return nullptr;
    }

    static std::string nameOf(AtspiAccessible* accessible) {
        gchar* name = atspi_accessible_get_name(accessible, nullptr);
        std::string result = name ? name : "";
        g_free(name);
        return result;
    }
    static bool has(AtspiAccessible* accessible, AtspiStateType state) {
        AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
        const bool result = states && atspi_state_set_contains(states, state);
        if (states) g_object_unref(states);
        return result;
    }
    static std::optional<Box> extents(AtspiAccessible* accessible) {
        AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
        if (!component) return std::nullopt;
        AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        g_object_unref(component);
        if (!rect) return std::nullopt;
        const Box box{rect->x, rect->y, rect->width, rect->height};
        g_free(rect);
        if (box.width <= 0 || box.height <= 0) return std::nullopt;
        return box;
    }

private:
    bool ready_ = false;
    Accessible desktop_;
};

bool isLabel(AtspiRole role) {
    return role == ATSPI_ROLE_LABEL;
}
// Buttons and switches: what a click acts on, not the caption next to it.
bool isControl(AtspiRole role) {
    return role == ATSPI_ROLE_PUSH_BUTTON || role == ATSPI_ROLE_TOGGLE_BUTTON ||
           role == ATSPI_ROLE_CHECK_BOX;
}

// Whether some process owns the program's name on the session bus.
bool busNameTaken() {
    Child query({"dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                 "/", "org.freedesktop.DBus.NameHasOwner", std::string("string:") + busName});
    const auto line = query.readLine(5s);
    return line && line->find("true") != std::string::npos;
}

// The program as a launcher starts it, in the test's environment, with its
// stderr kept in a file under `folder`.
class Program {
public:
    Program(const fs::path& folder, std::vector<std::string> arguments)
        : stderrFile_(folder / ("stderr-" + std::to_string(++launches_) + ".txt")) {
        std::vector<std::string> command = {"/bin/sh",
                                            "-c",
                                            "log=$1; shift; exec \"$@\" 2>\"$log\"",
                                            "sh",
                                            stderrFile_.string(),
                                            KAVO_FLOW_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        child_ = std::make_unique<Child>(command, Child::Output::discard);
    }

    Child& process() { return *child_; }
    pid_t pid() const { return child_->pid(); }
    std::string stderrText() const { return testsupport::readFile(stderrFile_); }

private:
    static inline int launches_ = 0;
    fs::path stderrFile_;
    std::unique_ptr<Child> child_;
};

class ShellEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(x_.ready());
        ASSERT_TRUE(reader_.ready()) << "no accessibility bus";
        // A copy from the test before must be gone from the bus, or this
        // launch would only hand over to it.
        ASSERT_TRUE(eventually([] { return !busNameTaken(); }, 10s));
        const auto panel = findPanel();
        ASSERT_TRUE(panel) << "no tray: trayer's panel is missing";
        panel_ = *panel;

        // Fresh settings and data for each test; the harness's folders
        // otherwise.
        ::setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);

        const auto launched = Clock::now();
        program_ = std::make_unique<Program>(folder_.path(), std::vector<std::string>{"--hidden"});
        ASSERT_TRUE(program_->process().started());
        ASSERT_TRUE(eventually([&] { return icon().has_value(); }, 15s, 1ms))
            << "the icon never embedded in the tray; stderr:\n"
            << program_->stderrText();
        std::printf("launch -> icon embedded in the tray: %.1f ms\n", millisecondsSince(launched));
        // Right after embedding the tray may still move it: wait until it
        // has kept one place for a few looks.
        std::optional<Box> last;
        int same = 0;
        ASSERT_TRUE(eventually(
            [&] {
                const auto now = iconPlace();
                same = now && now == last ? same + 1 : 0;
                last = now;
                return same >= 5;
            },
            5s, 20ms))
            << "the icon kept moving";
    }

    void TearDown() override {
        if (!program_ || program_->process().status()) return;
        ::kill(program_->pid(), SIGTERM);
        if (!program_->process().wait(10s)) ADD_FAILURE() << "the program ignored SIGTERM";
    }

    // trayer's panel: the managed window of class "trayer" named "panel".
    std::optional<Window> findPanel() {
        for (Window window : x_.clients()) {
            const auto name = x_.windowClass(window);
            if (name && name->first == "panel" && name->second == "trayer") return window;
        }
        return std::nullopt;
    }
    // The program's icon, embedded under the panel and shown.
    std::optional<Window> icon() {
        const auto icons = x_.descendants(panel_, [this](Window window) {
            const auto name = x_.windowClass(window);
            return name && name->first == "kavo-flow" && x_.isViewable(window) &&
                   x_.cardinal(window, "_NET_WM_PID") == program_->pid();
        });
        if (icons.empty()) return std::nullopt;
        return icons.front();
    }
    std::optional<Box> iconPlace() {
        const auto window = icon();
        return window ? x_.place(*window) : std::nullopt;
    }
    // The program's shown windows the window manager manages, of one type.
    std::optional<Window> shownWindow(pid_t pid, const char* type) {
        for (Window window : x_.clients())
            if (x_.cardinal(window, "_NET_WM_PID") == static_cast<unsigned long>(pid) &&
                x_.hasType(window, type) && x_.isViewable(window))
                return window;
        return std::nullopt;
    }
    std::optional<Window> popover() {
        return shownWindow(program_->pid(), "_NET_WM_WINDOW_TYPE_UTILITY");
    }
    std::optional<Window> dashboard() {
        return shownWindow(program_->pid(), "_NET_WM_WINDOW_TYPE_NORMAL");
    }

    // A click on the icon that opens the popover; how long until it was on
    // screen. The popover ignores a click on the icon right after it closed
    // (the click that closed it by taking the focus), so a user's next
    // click comes a moment later.
    double openPopover() {
        const auto sinceClosed = Clock::now() - popoverClosed_;
        if (sinceClosed < 400ms) std::this_thread::sleep_for(400ms - sinceClosed);
        const auto place = iconPlace();
        EXPECT_TRUE(place) << "no icon to click";
        if (!place) return -1;
        const auto clicked = Clock::now();
        x_.click(*place);
        EXPECT_TRUE(eventually([this] { return popover().has_value(); }, 5s, 1ms))
            << "the popover did not open";
        const double opened = millisecondsSince(clicked);
        // It closes when it loses the focus, so it must have it first; a
        // click elsewhere before the window manager gave it would find
        // nothing to take away.
        EXPECT_TRUE(eventually([this] {
            const auto shown = popover();
            return shown && x_.activeWindow() == shown;
        })) << "the popover did not take the focus";
        return opened;
    }
    bool popoverCloses() {
        const bool closed = eventually([this] { return !popover(); }, 5s);
        popoverClosed_ = Clock::now();
        return closed;
    }

    // An element of the popover, once it is on the accessibility bus and
    // inside the popover's window on screen (before that, a click at it
    // could land elsewhere).
    Accessible popoverElement(const std::string& name, const std::function<bool(AtspiRole)>& role) {
        Accessible element;
        eventually([&] {
            const auto window = popover();
            Accessible top = reader_.window(program_->pid(), "Afslut", isControl);
            element = top ? reader_.find(top.get(), name, role) : nullptr;
            const auto box = element ? ScreenReader::extents(element.get()) : std::nullopt;
            const auto frame = window ? x_.place(*window) : std::nullopt;
            return box && frame && frame->contains(*box);
        });
        return element;
    }
    void clickAt(AtspiAccessible* element) {
        const auto box = ScreenReader::extents(element);
        ASSERT_TRUE(box) << "no place on screen for " << ScreenReader::nameOf(element);
        x_.click(*box);
    }

    // Pixels of the star the icon carries while gestures are on: green,
    // where the rest of the icon is pink, dark and white.
    int greenPixelsOfTheIcon() {
        const auto place = iconPlace();
        if (!place) return -1;
        const QImage image = x_.grab(*place);
        int green = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                green += colour.green() > colour.red() + 40 && colour.green() > colour.blue() + 20;
            }
        return green;
    }

    std::optional<bool> storedGesturesEnabled() {
        const fs::path file =
            folder_.path() / "config" / "kavo-flow" / "dk.quorrel.kavovoice.trakko.json";
        const auto json = nlohmann::json::parse(testsupport::readFile(file), nullptr, false);
        if (json.is_discarded() || !json.contains("values") || !json["values"].contains("enabled"))
            return std::nullopt;
        const auto& entry = json["values"]["enabled"];
        if (entry.value("type", "") != "bool" || !entry["value"].is_boolean()) return std::nullopt;
        return entry["value"].get<bool>();
    }

    void screenshot(const std::string& name) {
        const fs::path folder = KAVO_SCREENSHOTS_DIR;
        fs::create_directories(folder);
        const QImage image = x_.grab();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string())));
    }

    testsupport::TempFolder folder_;
    XDesktop x_;
    ScreenReader reader_;
    std::unique_ptr<Program> program_;
    Window panel_ = 0;
    Clock::time_point popoverClosed_{};
};

TEST_F(ShellEndToEnd, TheIconSitsInTheTrayAtTheBottomRightOfTheLeftMonitor) {
    const auto place = iconPlace();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, 22);
    EXPECT_EQ(place->height, 22);
    const auto panelPlace = x_.place(panel_);
    ASSERT_TRUE(panelPlace);
    EXPECT_TRUE(panelPlace->contains(*place)) << *place << " outside the panel " << *panelPlace;
    EXPECT_GE(place->y, monitorHeight - panelHeight);
    EXPECT_LE(place->x + place->width, monitorWidth);
    EXPECT_GT(place->x, monitorWidth - 200) << "not at the right edge";
    EXPECT_FALSE(popover()) << "a hidden start shows no window";
    EXPECT_FALSE(dashboard()) << "a hidden start shows no window";
}

// The popover opens above the icon on its monitor, tells an empty keyring
// to add a key, writes the gesture switch through and closes when the user
// clicks elsewhere.
TEST_F(ShellEndToEnd, ThePopoverOpensFromTheIconAndClosesOnAClickElsewhere) {
    const double opened = openPopover();
    ASSERT_TRUE(popover());
    std::printf("click on the icon -> popover mapped: %.1f ms\n", opened);
    const auto frame = x_.place(*popover());
    ASSERT_TRUE(frame);
    EXPECT_TRUE((Box{0, 0, monitorWidth, monitorHeight - panelHeight}.contains(*frame)))
        << "the popover at " << *frame << " is not on the icon's monitor above the tray";

    Accessible readiness = popoverElement("Tilføj din API-nøgle", isLabel);
    EXPECT_TRUE(readiness) << "no readiness line for an empty keyring";
    screenshot("shell-popover.png");

    Accessible redar = popoverElement("Redar", isControl);
    ASSERT_TRUE(redar) << "no Redar switch";
    EXPECT_TRUE(ScreenReader::has(redar.get(), ATSPI_STATE_CHECKED)) << "gestures start on";
    const int starPixels = greenPixelsOfTheIcon();
    std::printf("star pixels with gestures on: %d\n", starPixels);
    EXPECT_GT(starPixels, 4) << "no star on the icon while gestures are on";
    clickAt(redar.get());
    EXPECT_TRUE(eventually([this] { return storedGesturesEnabled() == false; }))
        << "the switch did not store gestures off";
    EXPECT_TRUE(eventually([&] { return !ScreenReader::has(redar.get(), ATSPI_STATE_CHECKED); }));
    EXPECT_TRUE(eventually([this] { return greenPixelsOfTheIcon() == 0; }))
        << "the star stayed on the icon";
    EXPECT_TRUE(popover()) << "the switch closed the popover";

    x_.click(monitorWidth + monitorWidth / 2, monitorHeight / 2);
    EXPECT_TRUE(popoverCloses()) << "a click on the other monitor left the popover open";

    // The click that closed it did not end anything: the icon opens it
    // again, and the switch still shows what was stored.
    openPopover();
    Accessible again = popoverElement("Redar", isControl);
    ASSERT_TRUE(again);
    EXPECT_FALSE(ScreenReader::has(again.get(), ATSPI_STATE_CHECKED));
}

// "Historik" brings the dashboard forward on that page; closing it leaves
// the program in the tray; a second launch shows it again and ends at once.
TEST_F(ShellEndToEnd, TheDashboardClosesToTheTrayAndASecondLaunchBringsItBack) {
    openPopover();
    Accessible history = popoverElement("Historik", isControl);
    ASSERT_TRUE(history) << "no Historik button";
    clickAt(history.get());

    ASSERT_TRUE(eventually([this] { return dashboard().has_value(); })) << "no dashboard on screen";
    const Window window = *dashboard();
    EXPECT_TRUE(eventually([&] { return x_.activeWindow() == window; }))
        << "the dashboard is not the active window";
    EXPECT_TRUE(popoverCloses()) << "the popover stayed open over the dashboard";
    Accessible title;
    EXPECT_TRUE(eventually([&] {
        Accessible top = reader_.window(program_->pid(), "Indtal", isControl);
        title = top ? reader_.find(top.get(), "Historik", isLabel) : nullptr;
        return title && ScreenReader::has(title.get(), ATSPI_STATE_SHOWING);
    })) << "the dashboard does not show the page Historik";
    screenshot("shell-dashboard.png");

    x_.requestClose(window);
    ASSERT_TRUE(eventually([this] { return !dashboard(); })) << "the dashboard did not close";
    // Still running, and still answering in the tray.
    EXPECT_FALSE(program_->process().status()) << "closing the window ended the program";
    ASSERT_TRUE(icon()) << "the icon went with the window";
    openPopover();
    EXPECT_FALSE(program_->process().status());
    x_.click(monitorWidth + monitorWidth / 2, monitorHeight / 2);
    ASSERT_TRUE(popoverCloses());

    const auto launched = Clock::now();
    Program second(folder_.path(), {});
    const auto status = second.process().wait(5s);
    ASSERT_TRUE(status) << "the second launch is still running after 5 s";
    std::printf("second launch -> exit: %.1f ms\n", millisecondsSince(launched));
    EXPECT_EQ(*status, 0) << second.stderrText();
    ASSERT_TRUE(eventually([this] { return dashboard().has_value(); }))
        << "the second launch did not bring the dashboard back";
    EXPECT_TRUE(eventually([this] { return x_.activeWindow() == dashboard(); }))
        << "the dashboard came back but not to the front";
    EXPECT_FALSE(program_->process().status());
}

// Every page can be reached from the sidebar (the usage page from the
// overview's cost tile), and each shows its own controls.
TEST_F(ShellEndToEnd, TheSidebarReachesEveryPage) {
    Program second(folder_.path(), {});
    ASSERT_TRUE(second.process().wait(5s));
    ASSERT_TRUE(eventually([this] { return dashboard().has_value(); })) << "no dashboard on screen";
    auto window = [this] { return reader_.window(program_->pid(), "Indtal", isControl); };
    auto anyRole = [](AtspiRole) { return true; };
    auto showing = [&](const std::string& name, const std::function<bool(AtspiRole)>& role) {
        Accessible found;
        eventually([&] {
            Accessible top = window();
            found = top ? reader_.findShowing(top.get(), name, role) : nullptr;
            return found != nullptr;
        });
        return found;
    };
    auto click = [&](const std::string& name) {
        Accessible element = showing(name, anyRole);
        if (!element) return false;
        clickAt(element.get());
        return true;
    };

    // The Redar group starts folded.
    ASSERT_TRUE(click("Fold Redar ud")) << "no fold button for Redar";
    struct Visit {
        std::string entry; // what is clicked
        std::string title; // the page's title above it
        std::string mark;  // an element only that page has
    };
    const std::vector<Visit> visits{
        {"Smart tekst", "Smart tekst", "Brug standardprompt"},
        {"Historik", "Historik", "Søg i dine ord eller apps"},
        {"API", "API", "Gem sikkert"},
        {"Redar", "Redar", "Aktivér Redar"},
        {"Bevægelser", "Bevægelser", "Samme bevægelse igen skjuler appen"},
        {"Genveje", "Genveje", "+ Tilføj genvej"},
        {"Ignorér", "Ignorér", "Tilføj app til Ignorér"},
        {"Generelt", "Generelt", "Nulstil følsomhed"},
        {"Indstillinger", "Indstillinger", "Åbn mappe med lokale data"},
        {"Voice", "Voice", "Seneste udtag"},
        {"Est. omkostning", "Forbrug", "API-kald"},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.entry);
        ASSERT_TRUE(click(visit.entry)) << "nothing named " << visit.entry << " to click";
        EXPECT_TRUE(showing(visit.title, isLabel))
            << "the title " << visit.title << " is not on show";
        EXPECT_TRUE(showing(visit.mark, anyRole)) << visit.mark << " is not on show";
        screenshot("desktop-page-" + visit.title + ".png");
    }
    // A figure, not a limit: the program's memory once every page was made
    // and the window closed.
    const auto shown = dashboard();
    ASSERT_TRUE(shown);
    x_.requestClose(*shown);
    ASSERT_TRUE(eventually([this] { return !dashboard().has_value(); }));
    std::this_thread::sleep_for(2s);
    const std::string proc = "/proc/" + std::to_string(program_->pid());
    for (const auto& [file, key] : {std::pair{"/status", "VmRSS:"}, {"/smaps_rollup", "Pss:"}}) {
        std::ifstream in(proc + file);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(key))
                std::printf("every page visited, window closed: %s\n", line.c_str());
    }
    EXPECT_FALSE(program_->process().status()) << program_->stderrText();
}

// Every way to end the program ends it cleanly: the popover's "Afslut" and
// the signals of a kill, a logout and Ctrl+C in a terminal.
// A tray that restarts (a panel reloading, a crash) takes the icon with
// it; the program puts the icon into the new one. The new tray stays for
// the tests after this one, as the harness's did.
TEST_F(ShellEndToEnd, TheIconComesBackWhenTheTrayRestarts) {
    // This harness's trayer only: tests of other harnesses may run beside.
    x_.killClient(panel_);
    ASSERT_TRUE(eventually([this] { return !findPanel(); })) << "trayer did not go";
    ASSERT_EQ(std::system("trayer --edge bottom --align right --widthtype request --height 24 "
                          "--SetDockType true --SetPartialStrut true --transparent false "
                          ">/dev/null 2>&1 &"),
              0);
    ASSERT_TRUE(eventually([this] {
        const auto panel = findPanel();
        if (panel) panel_ = *panel;
        return panel.has_value();
    })) << "trayer did not come back";
    EXPECT_TRUE(eventually([this] { return icon().has_value(); }, 15s))
        << "the icon did not come back into the new tray";
    EXPECT_EQ(program_->process().status(), std::nullopt) << "the program ended with its tray";
}

struct Way {
    const char* name;
    int signal; // 0: "Afslut" in the popover
};

class ShellQuit : public ShellEndToEnd, public ::testing::WithParamInterface<Way> {};

TEST_P(ShellQuit, EndsTheProgramWithStatusZeroThroughTheOrderlyShutdown) {
    const Way way = GetParam();
    if (way.signal == 0) {
        openPopover();
        Accessible quit = popoverElement("Afslut", isControl);
        ASSERT_TRUE(quit) << "no Afslut button";
        clickAt(quit.get());
    } else {
        ::kill(program_->pid(), way.signal);
    }
    const auto status = program_->process().wait(5s);
    ASSERT_TRUE(status) << "still running after 5 s";
    EXPECT_EQ(*status, 0);
    EXPECT_NE(program_->stderrText().find("kavo-flow: shutting down"), std::string::npos)
        << program_->stderrText();
}

INSTANTIATE_TEST_SUITE_P(Ways, ShellQuit,
                         ::testing::Values(Way{"Afslut", 0}, Way{"SIGTERM", SIGTERM},
                                           Way{"SIGHUP", SIGHUP}, Way{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace kavo
