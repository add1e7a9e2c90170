// The Voice and Smart tekst pages at their busiest, on Qt's offscreen
// platform.
//
//   OverviewTick        what one tick of a recording costs the shown
//                       overview (the session announces ten a second; the
//                       history and ledger cannot change meanwhile, so the
//                       figures are not recounted).
//   OverviewRefreshIdle one announcement outside a recording: the figures
//                       recounted over 10,000 dictations and 50,000 ledger
//                       entries and the widgets brought in line.
//   OverviewFigures     the model's count alone, outside a recording.
//   PromptKeystroke     one keystroke typed at the end of a 16,000-character
//                       prompt: the editor takes it, the setting changes in
//                       memory (the file write is coalesced) and the page
//                       refreshes with its counter.
//   PromptCounter16k    the counter alone over that prompt.
//
// The session loads the files once, before the timing.

#include "app/pages/OverviewModel.h"
#include "app/pages/PromptCounter.h"
#include "app/pages/WritingModel.h"
#include "app/ui/pages/OverviewPage.h"
#include "app/ui/pages/WritingPage.h"
#include "tests/support/SessionRig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kavo;

const char* const words[] = {"hej",    "møde",     "torsdag", "æbler",   "rugbrød", "kalender",
                             "sender", "billeder", "Århus",   "weekend", "tak",     "projekt"};

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_voice_pages";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

testsupport::SessionRig& rig() {
    static std::unique_ptr<testsupport::SessionRig> made = [] {
        auto rig = std::make_unique<testsupport::SessionRig>();
        std::vector<Dictation> history;
        history.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            Dictation item;
            item.id = Uuid::random();
            item.date = rig->now.adding(-600.0 * i);
            for (int w = 0; w < 24; ++w)
                item.text += std::string(w ? " " : "") + words[(i * 7 + w * 13) % std::size(words)];
            item.model = "gpt-transcribe";
            item.language = "da";
            item.app = "Tekstbehandler";
            history.push_back(std::move(item));
        }
        std::vector<UsageEntry> usage;
        usage.reserve(50000);
        for (int i = 0; i < 50000; ++i) {
            UsageEntry entry;
            entry.id = Uuid::random();
            entry.date = rig->now.adding(-60.0 * i);
            entry.model = "gpt-transcribe";
            entry.estimatedUSD = 0.0001 * (i % 50);
            entry.tokens.emplace();
            entry.tokens->totalTokens = i % 400;
            entry.costBasis = "Lydvarighed";
            entry.kind = "transcription";
            usage.push_back(std::move(entry));
        }
        rig->files.prepare();
        rig->files.write(history, "history.json");
        rig->files.write(usage, "usage.json");
        rig->session();
        return rig;
    }();
    return *made;
}

std::string longPrompt() {
    std::string prompt;
    while (prompt.size() < 16000)
        prompt += "Skriv klart og venligt, og bevar brugerens tone. ";
    prompt.resize(15990);
    return prompt;
}

void overviewRefresh(benchmark::State& state, bool recording) {
    application();
    testsupport::SessionRig& session = rig();
    OverviewPage page(session.pageContext());
    page.resize(900, 700);
    page.show();
    page.refresh();
    if (recording) session.session().toggleRecording();
    QApplication::processEvents();
    for (auto _ : state) {
        page.refresh();
        QApplication::processEvents();
    }
    if (recording) session.session().cancelRecording();
}

void OverviewTick(benchmark::State& state) {
    overviewRefresh(state, true);
}
BENCHMARK(OverviewTick)->Unit(benchmark::kMillisecond);

void OverviewRefreshIdle(benchmark::State& state) {
    overviewRefresh(state, false);
}
BENCHMARK(OverviewRefreshIdle)->Unit(benchmark::kMillisecond);

void OverviewFigures(benchmark::State& state) {
    testsupport::SessionRig& session = rig();
    OverviewModel model(session.session());
    for (auto _ : state)
        benchmark::DoNotOptimize(model.state());
}
BENCHMARK(OverviewFigures)->Unit(benchmark::kMillisecond);

void PromptKeystroke(benchmark::State& state) {
    application();
    testsupport::SessionRig& session = rig();
    WritingModel(session.session(), session.clipboard).editPrompt(longPrompt());
    WritingPage page(session.pageContext());
    page.resize(900, 900);
    page.show();
    page.refresh();
    QApplication::processEvents();
    QPlainTextEdit* editor = nullptr;
    for (auto* candidate : page.findChildren<QPlainTextEdit*>())
        if (candidate->accessibleName() == QStringLiteral("Systemprompt")) editor = candidate;
    editor->moveCursor(QTextCursor::End);
    // As in the dashboard: every change the session announces refreshes
    // the page.
    session.session().onChange = [&page] { page.refresh(); };
    int typed = 0;
    for (auto _ : state) {
        // Alternately a letter and a backspace, so the prompt keeps its
        // length.
        const bool letter = typed++ % 2 == 0;
        QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        letter ? QStringLiteral("a") : QString());
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
    }
    session.session().onChange = nullptr;
    // The coalesced write went nowhere: the queue is virtual.
    session.session().store().flushSettings();
}
BENCHMARK(PromptKeystroke)->Unit(benchmark::kMillisecond);

void PromptCounter16k(benchmark::State& state) {
    const std::string prompt = longPrompt();
    for (auto _ : state)
        benchmark::DoNotOptimize(PromptCounter(prompt).count());
}
BENCHMARK(PromptCounter16k)->Unit(benchmark::kMicrosecond);

} // namespace
