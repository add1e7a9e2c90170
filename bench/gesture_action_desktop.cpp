// A gesture bound to a running app, timed from the router's hands to the
// _NET_ACTIVE_WINDOW request on the wire, with every real adapter. Run it
// under the harness (one line):
//
//   scripts/desktop-harness --components=x11,wm
//     build/bench/bench_gesture_action_desktop [GESTURES]
//
// The app is an xterm started from a desktop file in the harness's data
// folder. Each gesture goes through the controller's test entry (the path a
// recognised gesture takes from the monitor on): the frontmost app and the
// running app are read, the toast is put up and the activation requested
// and flushed before the call returns. Between gestures the program waits
// for the router to be free again; hiding on repeat is off so every gesture
// raises the app.
#include "app/DesktopApp.h"
#include "dictation/AppStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtPump.h"
#include "tests/support/TempFolder.h"
#include "trakko/TrakkoController.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kavo;
using namespace std::chrono_literals;
using testsupport::pumpFor;
using testsupport::pumpUntil;

int main(int argc, char** argv) {
    const int gestures = argc > 1 ? std::atoi(argv[1]) : 100;
    QApplication application(argc, argv);
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (!dataHome || !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "run under scripts/desktop-harness\n");
        return 2;
    }
    const std::string id = "dev.kavo.BenchFixture";
    testsupport::writeFile(std::filesystem::path(dataHome) / "applications" / (id + ".desktop"),
                           "[Desktop Entry]\nType=Application\nName=Bench Fixture\n"
                           "Exec=xterm -class KavoBenchFixture\nStartupWMClass=KavoBenchFixture\n");
    testsupport::TempFolder data;
    DesktopApp desktop({.applicationSupport = data.path(), .openAIBaseURL = "http://127.0.0.1:9"});
    TrakkoController& trakko = desktop.session().trakko();
    trakko.store().motion.hideOnRepeat = false;
    trakko.store().saveMotion();
    trakko.store().setMoveToPointerScreen(false);
    trakko.store().setBinding(Gesture::shake, GestureAction::withBundleID(id), true);

    testsupport::ChildProcess xterm({"xterm", "-class", "KavoBenchFixture"},
                                    testsupport::ChildProcess::Output::discardAll);
    pumpFor(1500ms);

    std::vector<double> times;
    for (int gesture = 0; gesture < gestures; ++gesture) {
        const auto start = std::chrono::steady_clock::now();
        trakko.testGesture(Gesture::shake);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (!pumpUntil([&] { return !trakko.router().isBusy(); }, 3s)) {
            std::fprintf(stderr, "the router stayed busy\n");
            return 1;
        }
    }
    // The first builds the toast window; later ones replace its content.
    const double first = times.front();
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
    };
    std::printf("gesture -> _NET_ACTIVE_WINDOW sent (ms, %d gestures): first toast %.2f, "
                "median %.2f, p95 %.2f, max %.2f\n",
                gestures, first, at(0.5), at(0.95), times.back());
    trakko.shutdown();
    return 0;
}
