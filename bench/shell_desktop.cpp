// The kavo-flow program on the harness's desktop, measured from outside:
//
//   scripts/desktop-harness --components=keyring,x11,wm,tray,a11y
//     build/bench/bench_shell_desktop [LAUNCHES] [IDLE_SECONDS]
//
// 1. Launch → tray icon embedded: the program starts with --hidden; the
//    time runs until its icon window is reparented into the tray's panel,
//    seen as an X event (no polling). LAUNCHES runs (default 10), each
//    ended with SIGTERM, give the median and the worst.
// 2. Idle: one more launch left alone for 10 s, then IDLE_SECONDS (default
//    30) of nothing: the CPU time of all its threads (schedstat), its
//    context switches (wake-ups), VmRSS and Pss.
// 3. Tray click → popover mapped: an XTest click on the icon, timed to the
//    MapNotify of the window that appears; ten clicks, each followed by a
//    second click on the icon that closes the popover again.
#include "tests/support/ChildProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kavo::testsupport;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool hasClass(Display* display, Window window, const char* name) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    const bool match = hint.res_class && std::strcmp(hint.res_class, name) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

// The first window at or below `window` that `match` accepts.
template <class Match>
std::optional<Window> findWindow(Display* display, Window window, Match match) {
    if (match(window)) return window;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], match);
    if (children) XFree(children);
    return found;
}

// trayer's panel: the window named "panel" of class "trayer".
std::optional<Window> findPanel(Display* display) {
    return findWindow(display, DefaultRootWindow(display), [display](Window window) {
        char* name = nullptr;
        if (!XFetchName(display, window, &name) || !name) return false;
        const bool panel = std::strcmp(name, "panel") == 0 && hasClass(display, window, "trayer");
        XFree(name);
        return panel;
    });
}

// Waits for an event on `display` that `match` accepts, at most `bound`.
template <class Match>
bool waitForEvent(Display* display, Match match, std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (match(event)) return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

struct ProcStat {
    double cpuSeconds = 0;
    long switches = 0;
    long rssKb = 0;
    long pssKb = 0;
};

long fieldKb(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

ProcStat sample(pid_t pid) {
    ProcStat stat;
    const std::string proc = "/proc/" + std::to_string(pid);
    // Every thread's run time (ns) and context switches.
    const std::string tasks = proc + "/task";
    std::FILE* list = popen(("ls " + tasks).c_str(), "r");
    char tid[32];
    while (list && std::fscanf(list, "%31s", tid) == 1) {
        std::ifstream sched(tasks + "/" + tid + "/schedstat");
        double ns = 0;
        sched >> ns;
        stat.cpuSeconds += ns * 1e-9;
        // A thread that sleeps and is woken switches voluntarily; being
        // preempted by other load is not a wake-up of ours.
        stat.switches += fieldKb(tasks + "/" + tid + "/status", "voluntary_ctxt_switches:");
    }
    if (list) pclose(list);
    stat.rssKb = fieldKb(proc + "/status", "VmRSS:");
    stat.pssKb = fieldKb(proc + "/smaps_rollup", "Pss:");
    return stat;
}

void click(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

void report(const char* what, std::vector<double> values, const char* unit) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        std::printf("%-40s no samples\n", what);
        return;
    }
    std::printf("%-40s median %.1f %s, worst %.1f %s (%zu runs)\n", what, values[values.size() / 2],
                unit, values.back(), unit, values.size());
}

} // namespace

int main(int argc, char** argv) {
    const int launches = argc > 1 ? std::atoi(argv[1]) : 10;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X server: run under scripts/desktop-harness\n");
        return 1;
    }
    const auto panel = findPanel(display);
    if (!panel) {
        std::fprintf(stderr, "no tray panel: run with the harness's tray component\n");
        return 1;
    }
    XSelectInput(display, *panel, SubstructureNotifyMask);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    auto embedded = [&](const XEvent& event) {
        return (event.type == ReparentNotify && event.xreparent.parent == *panel) ||
               (event.type == MapNotify && event.xmap.event == *panel);
    };

    std::vector<double> startTimes;
    for (int i = 0; i < launches; ++i) {
        const auto start = Clock::now();
        ChildProcess program({KAVO_FLOW_PROGRAM, "--hidden"}, ChildProcess::Output::discardAll);
        if (waitForEvent(display, embedded, std::chrono::seconds(10)))
            startTimes.push_back(msSince(start));
        ::kill(program.pid(), SIGTERM);
        program.wait(std::chrono::seconds(5));
        XSync(display, True);
    }
    report("launch -> icon embedded", startTimes, "ms");

    ChildProcess program({KAVO_FLOW_PROGRAM, "--hidden"}, ChildProcess::Output::discardAll);
    waitForEvent(display, embedded, std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const ProcStat before = sample(program.pid());
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const ProcStat after = sample(program.pid());
    std::printf("%-40s %.3f %% of a core, %.2f wake-ups/s over %d s\n", "idle",
                100.0 * (after.cpuSeconds - before.cpuSeconds) / idleSeconds,
                static_cast<double>(after.switches - before.switches) / idleSeconds, idleSeconds);
    std::printf("%-40s VmRSS %.1f MB, Pss %.1f MB\n", "idle memory (dashboard never opened)",
                after.rssKb / 1024.0, after.pssKb / 1024.0);

    // The icon's place on screen: the program's window inside the panel.
    std::optional<Window> icon = findWindow(display, *panel, [&](Window window) {
        return window != *panel && hasClass(display, window, "kavo-flow");
    });
    if (!icon) {
        std::fprintf(stderr, "the icon is not in the tray\n");
        return 1;
    }
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, *icon, DefaultRootWindow(display), 11, 11, &x, &y, &child);
    XSync(display, True);
    std::vector<double> openTimes;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        click(display, x, y);
        // Nothing else maps a window on this desktop: the first map below
        // the root (the popover, or the window manager's frame around it).
        const bool mapped = waitForEvent(
            display, [](const XEvent& event) { return event.type == MapNotify; },
            std::chrono::seconds(3));
        if (mapped) openTimes.push_back(msSince(start));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        click(display, x, y); // closes it
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        XSync(display, True);
    }
    report("tray click -> popover mapped", openTimes, "ms");
    ::kill(program.pid(), SIGTERM);
    program.wait(std::chrono::seconds(5));
    XCloseDisplay(display);
    return 0;
}
