// The pointer monitor's cost: XiPointerEvents on the X server's raw events,
// ShakeMonitor and its GestureEngine, as the program runs them. Run it under
// the harness (one line):
//
//   scripts/desktop-harness --components=x11,wm
//     build/bench/bench_pointer_monitor
//
// BM_InProcessPath: the work done in this process per pointer event,
//   without the X server's reply. Synthetic XI_RawMotion events go into the
//   event connection's Xlib queue (XPutBackEvent, which copies them as Xlib
//   copies events read off the socket), and dispatchPending() hands them to
//   the adapter, which drains, asks for the pointer once per batch and feeds
//   ShakeMonitor. XQueryPointer is answered here at once (see below): its
//   round trip is the server's time, not this process's. The positions walk
//   an idle drift, the engine's most common load. Batches of 1 (a slow or
//   busy main loop sees one event per wake-up at 1 kHz) and of 8.
//   The "ns/event" counter is CPU nanoseconds per event (printed with an
//   "s" after it by the library).
// BM_InjectionOnly: the same synthetic events with nobody watching, so
//   what the bench itself spends putting them in the queue can be told apart
//   (it includes the drain's own reads of the socket, which the real path
//   has too).
// BM_InProcessPathRealReply: as BM_InProcessPath with the real round trip;
//   its CPU column is this thread's CPU for the path including the query's
//   system calls, its Time column includes the wait for the server.
// BM_DesktopCpu/hz:<rate>/reply_here:<0|1>: a child process moves the
//   pointer through XTest at the given rate for five seconds while this
//   process runs the adapter and ShakeMonitor on a Qt event loop
//   (X11EventNotifier, as the program does). Counters: the process's CPU in
//   % of a core over the window (getrusage of this process only; the
//   injector is a child, whose time is not counted), raw motions heard and
//   CPU per motion, XQueryPointer calls per motion, per drained batch and
//   per wake-up of the loop, and the loop's wake-ups per motion. With reply_here:1 the query
//   is answered at once, which shows what its round trip costs this process.
// BM_LoopWakeFloor/<rate>: the bare cost of waking the same Qt loop from
//   another process at the same rates (one byte through a pipe); no design
//   that wakes once per event can cost less per event on this machine.
// BM_RestingWakeups: two seconds of the loop alone, then two seconds with
//   the monitor running and the pointer at rest: the loop's wake-ups and the
//   process's voluntary context switches the monitor adds (the window's own
//   timer is in both and cancels out).
//
// The machine's load moves the desktop figures by tens of percent: compare
// runs made back to back, and see the load average the library prints.
#include "core/Gesture.h"
#include "core/GestureParameters.h"
#include "platform/PointerEvent.h"
#include "platform/linux/qt/X11EventNotifier.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "platform/linux/x11/XiPointerEvents.h"
#include "trakko/ShakeMonitor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
// After Qt and benchmark, whose names Xlib's macros (None, Bool) would
// rewrite.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace {

// XQueryPointer as the adapter sees it. This definition takes the place of
// libX11's for the code linked into this program; it forwards to the real
// one unless a benchmark asks for the immediate answer, which walks a
// drifting hand's path so the engine sees real movement.
struct QueryStandIn {
    bool answerHere = false;
    std::uint64_t calls = 0;
    std::vector<std::array<int, 2>> path;
    std::size_t next = 0;
};
QueryStandIn standIn;

std::vector<std::array<int, 2>> driftPath() {
    std::mt19937_64 rng(1);
    std::uniform_int_distribution<int> step(-3, 3);
    std::vector<std::array<int, 2>> path(std::size_t{1} << 16);
    int x = 800, y = 500;
    for (auto& position : path) {
        x += step(rng) + 1;
        y += step(rng);
        if (x > 1600) x -= 1200;
        y = std::clamp(y, 100, 1000);
        position = {x, y};
    }
    return path;
}

} // namespace

extern "C" Bool XQueryPointer(Display* display, Window window, Window* root, Window* child,
                              int* rootX, int* rootY, int* windowX, int* windowY, unsigned* mask) {
    ++standIn.calls;
    if (standIn.answerHere) {
        const auto& position = standIn.path[standIn.next++ & (standIn.path.size() - 1)];
        *root = DefaultRootWindow(display);
        *child = 0;
        *rootX = *windowX = position[0];
        *rootY = *windowY = position[1];
        *mask = 0;
        return True;
    }
    using Real = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XQueryPointer"));
    return real(display, window, root, child, rootX, rootY, windowX, windowY, mask);
}

namespace {

using namespace kavo;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_pointer_monitor";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The monitor as the gesture controller sets it up: the middle preset,
// every gesture, recognition allowed.
struct Monitor {
    X11Connections connections;
    X11Keymap keymap{connections};
    XRandrDisplays displays{connections};
    XiPointerEvents pointer{connections, keymap, displays};
    ShakeMonitor monitor{pointer};
    std::uint64_t progressReports = 0;
    std::uint64_t gestures = 0;

    bool ready() const { return pointer.isAvailable(); }

    void start() {
        monitor.shouldRecognize = [] { return true; };
        monitor.onProgress = [this](int, bool) { ++progressReports; };
        monitor.onGesture = [this](Gesture, ModifierFlags) { ++gestures; };
        monitor.configure(true, GestureParameters::presets[1],
                          {Gesture::horizontal, Gesture::vertical, Gesture::circle});
        XSync(connections.events.display(), False);
        connections.events.dispatchPending();
    }
};

// Puts `count` raw motions at the head of the event connection's queue,
// `interval` server milliseconds apart, oldest first.
void putBackMotions(X11Connection& events, int count, std::uint32_t& serverTime,
                    std::uint32_t interval) {
    static unsigned char mask[1] = {0x3};
    static double values[2] = {1, 1};
    static unsigned cookie = 1u << 30;
    // Put back newest first: each goes in front of the last.
    const std::uint32_t newest = serverTime + static_cast<std::uint32_t>(count) * interval;
    for (int i = 0; i < count; ++i) {
        XIRawEvent raw{};
        raw.type = GenericEvent;
        raw.display = events.display();
        raw.extension = events.xiOpcode();
        raw.evtype = XI_RawMotion;
        raw.time = newest - static_cast<std::uint32_t>(i) * interval;
        raw.deviceid = 2;
        raw.sourceid = 4;
        raw.valuators = {1, mask, values};
        raw.raw_values = values;
        XEvent event{};
        event.xcookie.type = GenericEvent;
        event.xcookie.display = events.display();
        event.xcookie.extension = events.xiOpcode();
        event.xcookie.evtype = XI_RawMotion;
        event.xcookie.cookie = ++cookie;
        event.xcookie.data = &raw;
        XPutBackEvent(events.display(), &event);
    }
    serverTime = newest;
}

void inProcess(benchmark::State& state, bool watching, bool answerHere) {
    const int batch = static_cast<int>(state.range(0));
    Monitor monitor;
    if (!monitor.ready()) {
        state.SkipWithError("no X server with XInput 2.2: run under scripts/desktop-harness");
        return;
    }
    if (watching) monitor.start();
    standIn.path = driftPath();
    standIn.answerHere = answerHere;
    const std::uint64_t callsBefore = standIn.calls;
    std::uint32_t serverTime = 1000;
    X11Connection& events = monitor.connections.events;
    for (auto _ : state) {
        putBackMotions(events, batch, serverTime, 8);
        events.dispatchPending();
    }
    standIn.answerHere = false;
    const double eventsSeen = static_cast<double>(state.iterations()) * batch;
    state.SetItemsProcessed(static_cast<std::int64_t>(eventsSeen));
    state.counters["queries/event"] = static_cast<double>(standIn.calls - callsBefore) / eventsSeen;
    state.counters["progress reports"] = static_cast<double>(monitor.progressReports);
    state.counters["ns/event"] = benchmark::Counter(
        eventsSeen * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InProcessPath(benchmark::State& state) {
    inProcess(state, true, true);
}
BENCHMARK(BM_InProcessPath)->Arg(1)->Arg(8);

void BM_InjectionOnly(benchmark::State& state) {
    inProcess(state, false, true);
}
BENCHMARK(BM_InjectionOnly)->Arg(1)->Arg(8);

void BM_InProcessPathRealReply(benchmark::State& state) {
    inProcess(state, true, false);
}
BENCHMARK(BM_InProcessPathRealReply)->Arg(1)->Arg(8);

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Usage {
    double cpuSeconds;
    long voluntarySwitches;
};

Usage processUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}

// A hand sweeping slowly to and fro across the left monitor, one XTest move
// every 1/rate s on a connection of its own, for `seconds`. A late move is
// not made up for with a burst: the next one keeps to the grid.
[[noreturn]] void injectMotion(int rate, double seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) _exit(1);
    const long period = 1'000'000'000L / rate;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long total = static_cast<long>(seconds * rate);
    for (long k = 0; k < total; ++k) {
        const double phase = static_cast<double>(k) / rate; // seconds
        const int x = 960 + static_cast<int>(400 * std::sin(phase * 3.14159));
        const int y = 540 + static_cast<int>(k % 3);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        next.tv_nsec += period;
        while (next.tv_nsec >= 1'000'000'000L) {
            next.tv_nsec -= 1'000'000'000L;
            ++next.tv_sec;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
            next = now;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    XSync(display, False);
    _exit(0);
}

// Runs the main loop for `seconds` while the monitor watches, counting the
// loop's wake-ups (aboutToBlock before each sleep) and the raw motions read.
struct LoopWindow {
    double wall = 0;
    double cpu = 0;
    long voluntarySwitches = 0;
    std::uint64_t sleeps = 0;
    std::uint64_t rawMotions = 0;
    std::uint64_t drains = 0;
    std::uint64_t queries = 0;
};

LoopWindow runLoop(Monitor& monitor, double seconds, int injectRate) {
    QCoreApplication& app = application();
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    LoopWindow window;
    QObject context;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context,
                     [&window] { ++window.sleeps; });
    const int xiOpcode = monitor.connections.events.xiOpcode();
    Subscription counter = monitor.connections.events.onEvent([&](XEvent& event) {
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == xiOpcode &&
            event.xcookie.evtype == XI_RawMotion)
            ++window.rawMotions;
    });
    Subscription drains =
        monitor.connections.events.onDrained([&](std::size_t) { ++window.drains; });
    const std::uint64_t queriesBefore = monitor.pointer.pointerQueries();

    pid_t injector = -1;
    if (injectRate > 0) {
        injector = fork();
        if (injector == 0) injectMotion(injectRate, seconds);
    }
    const Usage before = processUsage();
    const double start = monotonicSeconds();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QCoreApplication::quit);
    app.exec();
    const Usage after = processUsage();
    window.wall = monotonicSeconds() - start;
    window.cpu = after.cpuSeconds - before.cpuSeconds;
    window.voluntarySwitches = after.voluntarySwitches - before.voluntarySwitches;
    window.queries = monitor.pointer.pointerQueries() - queriesBefore;
    counter.cancel();
    drains.cancel();
    if (injector > 0) {
        int status = 0;
        waitpid(injector, &status, 0);
    }
    // Take in what the injector's last moves left, outside the window.
    XSync(monitor.connections.events.display(), False);
    monitor.connections.events.dispatchPending();
    return window;
}

void BM_DesktopCpu(benchmark::State& state) {
    application();
    Monitor monitor;
    if (!monitor.ready()) {
        state.SkipWithError("no X server with XInput 2.2: run under scripts/desktop-harness");
        return;
    }
    X11EventNotifier notifier(monitor.connections.events);
    monitor.start();
    const int rate = static_cast<int>(state.range(0));
    standIn.path = driftPath();
    standIn.answerHere = state.range(1) != 0;
    LoopWindow window;
    for (auto _ : state)
        window = runLoop(monitor, 5.0, rate);
    standIn.answerHere = false;
    const double events = static_cast<double>(window.rawMotions);
    const double wakeUps = static_cast<double>(window.sleeps);
    state.counters["cpu %"] = 100 * window.cpu / window.wall;
    state.counters["events/s"] = events / window.wall;
    state.counters["us cpu/event"] = events > 0 ? 1e6 * window.cpu / events : 0;
    state.counters["queries/event"] = events > 0 ? static_cast<double>(window.queries) / events : 0;
    state.counters["queries/drain"] =
        window.drains > 0 ? static_cast<double>(window.queries) / static_cast<double>(window.drains)
                          : 0;
    state.counters["queries/wakeup"] =
        wakeUps > 0 ? static_cast<double>(window.queries) / wakeUps : 0;
    state.counters["wakeups/event"] = events > 0 ? wakeUps / events : 0;
}
BENCHMARK(BM_DesktopCpu)
    ->Args({1000, 0})
    ->Args({125, 0})
    ->Args({1000, 1})
    ->Args({125, 1})
    ->ArgNames({"hz", "reply_here"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The floor under any design that wakes the loop per event: a child writes
// one byte to a pipe at the given rate and a socket notifier reads it.
void BM_LoopWakeFloor(benchmark::State& state) {
    QCoreApplication& app = application();
    const int rate = static_cast<int>(state.range(0));
    int fds[2];
    if (pipe(fds) != 0) return;
    std::uint64_t wakes = 0;
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        if (read(fds[0], &byte, 1) == 1) ++wakes;
    });
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            const long period = 1'000'000'000L / rate;
            timespec next{};
            clock_gettime(CLOCK_MONOTONIC, &next);
            for (long k = 0; k < 5L * rate; ++k) {
                const char byte = 1;
                if (write(fds[1], &byte, 1) != 1) _exit(1);
                next.tv_nsec += period;
                while (next.tv_nsec >= 1'000'000'000L) {
                    next.tv_nsec -= 1'000'000'000L;
                    ++next.tv_sec;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            }
            _exit(0);
        }
        const Usage before = processUsage();
        const double start = monotonicSeconds();
        QTimer::singleShot(5000, &app, &QCoreApplication::quit);
        app.exec();
        cpu = processUsage().cpuSeconds - before.cpuSeconds;
        wall = monotonicSeconds() - start;
        waitpid(child, nullptr, 0);
    }
    close(fds[0]);
    close(fds[1]);
    state.counters["cpu %"] = 100 * cpu / wall;
    state.counters["us cpu/wake"] = wakes ? 1e6 * cpu / static_cast<double>(wakes) : 0;
}
BENCHMARK(BM_LoopWakeFloor)->Arg(1000)->Arg(125)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RestingWakeups(benchmark::State& state) {
    application();
    Monitor monitor;
    if (!monitor.ready()) {
        state.SkipWithError("no X server with XInput 2.2: run under scripts/desktop-harness");
        return;
    }
    X11EventNotifier notifier(monitor.connections.events);
    LoopWindow loopAlone, watching;
    for (auto _ : state) {
        // The same loop with nothing watching the pointer, then watching.
        loopAlone = runLoop(monitor, 2.0, 0);
        monitor.start();
        watching = runLoop(monitor, 2.0, 0);
    }
    // Each window has the loop's sleep on entry and the wake-up by the timer
    // that ends it; the window without the monitor counts those.
    state.counters["wakeups"] =
        static_cast<double>(watching.sleeps) - static_cast<double>(loopAlone.sleeps);
    state.counters["switches"] =
        static_cast<double>(watching.voluntarySwitches - loopAlone.voluntarySwitches);
    state.counters["raw events"] = static_cast<double>(watching.rawMotions);
    state.counters["queries"] = static_cast<double>(watching.queries);
    state.counters["cpu %"] = 100 * watching.cpu / watching.wall;
}
BENCHMARK(BM_RestingWakeups)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
