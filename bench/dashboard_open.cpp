// The dashboard window opened for the first time, in process over the
// session on fakes with a lived-in data folder (200 dictations, 2,000
// ledger entries, a few gesture rules):
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_dashboard_open
//   scripts/desktop-harness --components=x11,wm build/bench/bench_dashboard_open
//
//   DashboardFirstOpen   the window made and shown on the overview, until
//                        its native window is exposed (on X11: mapped by
//                        the window manager and painted once).
//   EveryPageFirstVisit  then each other page visited once, from the
//                        sidebar's side (the session's page set and the
//                        window refreshed), each laid out and painted.
//
// The target for the first open is 150 ms.
#include "app/ui/DashboardWindow.h"
#include "dictation/AppStore.h"
#include "tests/app/HistoryFixture.h"
#include "tests/support/SessionRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kavo;

std::unique_ptr<testsupport::SessionRig> livedIn() {
    auto rig = std::make_unique<testsupport::SessionRig>();
    std::vector<Dictation> history;
    for (int i = 0; i < 200; ++i)
        history.push_back(testsupport::dictation(
            "Husk at sende billederne fra mødet i torsdags til Århus-kontoret, nummer " +
                std::to_string(i) + ".",
            i % 2 ? "Firefox" : "Tekstbehandler"));
    std::vector<UsageEntry> usage;
    for (int i = 0; i < 2000; ++i)
        usage.push_back(testsupport::usageEntry(Date{760000000.0 - 600.0 * i}, 0.0004 * (i % 7 + 1),
                                                i % 4 ? "transcription" : "smart"));
    rig->files.prepare();
    rig->files.write(history, "history.json");
    rig->files.write(usage, "usage.json");
    rig->installed.apps.clear();
    for (int i = 0; i < 40; ++i) {
        const std::string id = "dev.kavo.App" + std::to_string(i);
        rig->installed.apps.push_back(
            InstalledApp{id, "App " + std::to_string(i), "/apps/" + id + ".desktop", {}});
    }
    rig->session();
    return rig;
}

// Until the window's native window is exposed and every posted event ran.
void settle(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while ((!window.windowHandle() || !window.windowHandle()->isExposed()) &&
           waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
}

void DashboardFirstOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = livedIn();
        state.ResumeTiming();
        {
            DashboardWindow window(rig->pageContext());
            window.showOrRaise();
            settle(window);
            state.PauseTiming();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rig.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DashboardFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void EveryPageFirstVisit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = livedIn();
        auto window = std::make_unique<DashboardWindow>(rig->pageContext());
        window->showOrRaise();
        settle(*window);
        state.ResumeTiming();
        for (Page page : allPages) {
            if (page == Page::overview) continue;
            rig->session().setPage(page);
            window->refresh();
            QApplication::processEvents();
        }
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(allPages.size() - 1);
}
BENCHMARK(EveryPageFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// The application lives on main's stack: one left to the static
// destructors would tear down its X connection after the display's.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
