// The history and usage pages with large files, on Qt's offscreen platform.
//
//   HistoryPageFirstShow  the history page built over 10,000 dictations,
//                         shown and laid out (the first paint included).
//   UsagePageFirstShow    the usage page built over 50,000 ledger entries
//                         (the month's figures and the chart worked out),
//                         shown and laid out.
//   HistoryFilter         a search over the 10,000 dictations' texts and
//                         app names, as each keystroke in the field runs it.
//   UsageFigures          the usage page's figures alone (no widgets).
//   CostChartAlone        the store's fourteen-day series alone.
//   HistoryRefreshTick    what a recording's tick costs the shown history
//                         page (the session announces ten a second).
//
// The session loads the files once, before the timing; only the pages are
// built in the loop. The target for both pages is 250 ms.

#include "app/pages/HistoryFilter.h"
#include "app/pages/UsageModel.h"
#include "app/ui/pages/HistoryPage.h"
#include "app/ui/pages/UsagePage.h"
#include "tests/app/HistoryFixture.h"
#include "tests/support/SessionRig.h"

#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kavo;

const char* const words[] = {"hej",    "møde",     "torsdag", "æbler",   "rugbrød", "kalender",
                             "sender", "billeder", "Århus",   "weekend", "tak",     "projekt",
                             "kunde",  "mail",     "husk",    "ringe",   "aftale",  "ørred"};
const char* const apps[] = {"Firefox", "Tekstbehandler", "Terminal", "Ølstuen Mail", "Noter"};

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_history_usage_pages";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

std::vector<Dictation> dictations(int count) {
    std::vector<Dictation> history;
    history.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int w = 0; w < 24; ++w) {
            if (w) text += ' ';
            text += words[(i * 7 + w * 13) % std::size(words)];
        }
        Dictation item = testsupport::dictation(std::move(text), apps[i % std::size(apps)]);
        if (i % 3 == 0) item.processingMode = "smart";
        history.push_back(std::move(item));
    }
    return history;
}

// One session, loaded once, for every benchmark of the program.
testsupport::SessionRig& rig() {
    static std::unique_ptr<testsupport::SessionRig> made = [] {
        auto rig = std::make_unique<testsupport::SessionRig>();
        std::vector<UsageEntry> usage;
        usage.reserve(50000);
        for (int i = 0; i < 50000; ++i)
            usage.push_back(testsupport::usageEntry(rig->now.adding(-60.0 * i), 0.0001 * (i % 50),
                                                    i % 2 ? "smart" : "transcription"));
        rig->files.prepare();
        rig->files.write(dictations(10000), "history.json");
        rig->files.write(usage, "usage.json");
        rig->session();
        return rig;
    }();
    return *made;
}

void firstShow(QWidget& page) {
    page.resize(900, 700);
    page.show();
    QApplication::processEvents();
    QApplication::processEvents();
}

// A page made, told it is shown and refreshed as the dashboard does, and
// shown with its first layout and paint.
template <class View> void pageFirstShow(benchmark::State& state, Page shown) {
    application();
    testsupport::SessionRig& session = rig();
    for (auto _ : state) {
        View page(session.pageContext(), nullptr);
        page.pageShown(shown);
        page.refresh();
        firstShow(page);
        benchmark::DoNotOptimize(page.list()->model()->rowCount());
        state.PauseTiming();
        page.hide();
        state.ResumeTiming();
    }
}

void HistoryPageFirstShow(benchmark::State& state) {
    pageFirstShow<HistoryPage>(state, Page::history);
}
BENCHMARK(HistoryPageFirstShow)->Unit(benchmark::kMillisecond)->Iterations(10);

void UsagePageFirstShow(benchmark::State& state) {
    pageFirstShow<UsagePage>(state, Page::usage);
}
BENCHMARK(UsagePageFirstShow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The usage page's figures alone: the month's calls, their totals and the
// chart's fourteen days, over the 50,000 entries.
void UsageFigures(benchmark::State& state) {
    testsupport::SessionRig& session = rig();
    for (auto _ : state) {
        UsageModel model(session.session().store());
        benchmark::DoNotOptimize(model.summary());
    }
}
BENCHMARK(UsageFigures)->Unit(benchmark::kMillisecond);

void CostChartAlone(benchmark::State& state) {
    testsupport::SessionRig& session = rig();
    for (auto _ : state)
        benchmark::DoNotOptimize(session.session().store().costChart());
}
BENCHMARK(CostChartAlone)->Unit(benchmark::kMillisecond);

void HistoryFilterSearch(benchmark::State& state) {
    const std::vector<Dictation> history = dictations(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryFilter::matching(history, "ØRRED", "da"));
}
BENCHMARK(HistoryFilterSearch)->Name("HistoryFilter")->Unit(benchmark::kMillisecond);

void HistoryRefreshTick(benchmark::State& state) {
    application();
    testsupport::SessionRig& session = rig();
    HistoryPage page(session.pageContext(), nullptr);
    firstShow(page);
    for (auto _ : state)
        page.refresh();
}
BENCHMARK(HistoryRefreshTick)->Unit(benchmark::kMicrosecond);

} // namespace
