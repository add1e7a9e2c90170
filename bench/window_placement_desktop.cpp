// Window placement against a real desktop: the X work of pointerScreen()
// and of one placement attempt (reading the app's windows, asking the
// window manager to move one), timed and with the round trips to the X
// server counted. Run it under the harness (one line):
//
//   scripts/desktop-harness --components=x11,wm,tray
//     build/bench/bench_window_placement_desktop
//
// Round trips are counted as the reads of the query connection's socket
// that brought data: every reply waited for takes at least one, the replies
// of a batch usually arrive in one (more when they cross a read's end).
#include "platform/fake/FakeMainQueue.h"
#include "platform/linux/gio/GioDesktopApps.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11WindowControl.h"
#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "trakko/WindowPlacement.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/socket.h>
#include <thread>

namespace {

std::atomic<int> countedSocket{-1};
std::atomic<long> socketReads{0};

} // namespace

// libxcb reads the X socket with recvmsg; this counts the reads of one
// socket that brought data (not the looks that find none) and passes every
// call on.
extern "C" ssize_t recvmsg(int fd, struct msghdr* message, int flags) {
    using Real = ssize_t (*)(int, struct msghdr*, int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "recvmsg"));
    const ssize_t got = real(fd, message, flags);
    if (got > 0 && fd == countedSocket.load()) ++socketReads;
    return got;
}

namespace kavo {
namespace {

const std::string placed = "dev.kavo.BenchPlaced";

struct Desktop {
    Desktop() {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (!dataHome || !std::getenv("DISPLAY")) {
            std::fprintf(stderr, "run under scripts/desktop-harness\n");
            std::exit(2);
        }
        testsupport::writeFile(std::filesystem::path(dataHome) / "applications" /
                                   (placed + ".desktop"),
                               "[Desktop Entry]\nType=Application\nName=Placed\n"
                               "Exec=xterm -class KavoBenchPlaced\n"
                               "StartupWMClass=KavoBenchPlaced\n");
        countedSocket = connections.queries.fd();
        for (int i = 0; i < 500 && control.windows(app).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (control.windows(app).empty()) {
            std::fprintf(stderr, "the xterm did not show up\n");
            std::exit(2);
        }
    }

    const RunningApp app{placed, "Placed", ""};
    X11Connections connections;
    FakeMainQueue queue;
    GioDesktopApps apps;
    X11Workspace workspace{connections, queue, apps};
    XRandrDisplays displays{connections};
    X11WindowControl control{connections, displays, workspace};
    WindowPlacement placement{displays, control, queue};
    testsupport::ChildProcess xterm{
        {"xterm", "-class", "KavoBenchPlaced", "-geometry", "80x24+100+100"},
        testsupport::ChildProcess::Output::discardAll};
};

Desktop& desktop() {
    static Desktop instance;
    return instance;
}

void countRoundTrips(benchmark::State& state, long before) {
    state.counters["round_trips"] = benchmark::Counter(static_cast<double>(socketReads - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_PointerScreen(benchmark::State& state) {
    Desktop& d = desktop();
    const long before = socketReads;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.placement.pointerScreen());
    countRoundTrips(state, before);
}
BENCHMARK(BM_PointerScreen)->Unit(benchmark::kMicrosecond);

// One attempt: the app's windows read, the chosen one moved between two
// places on the right monitor (the size given too when `resize`).
void attempt(benchmark::State& state, bool resize) {
    Desktop& d = desktop();
    const long before = socketReads;
    int turn = 0;
    for (auto _ : state) {
        const auto windows = d.control.windows(d.app);
        if (windows.empty() || !windows.front().frame) {
            state.SkipWithError("the window went away");
            break;
        }
        const Rect& frame = *windows.front().frame;
        const Point origin{2000.0 + 100 * (turn++ % 2), 100};
        d.control.setFrame(windows.front().id, origin,
                           resize ? std::optional<Size>(frame.size) : std::nullopt);
    }
    countRoundTrips(state, before);
}
void BM_AttemptMove(benchmark::State& state) {
    attempt(state, false);
}
void BM_AttemptMoveAndResize(benchmark::State& state) {
    attempt(state, true);
}
BENCHMARK(BM_AttemptMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttemptMoveAndResize)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kavo
