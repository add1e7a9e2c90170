// The gesture settings pages with 20 shortcut rules and 300 installed apps,
// in process on the offscreen platform (or the harness's X server):
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gesture_settings_page
//
//   SettingsPageModel/tab           the page built as data from the store.
//   SettingsPageFirstRender/tab     the page built as data, made into
//                                   widgets and laid out from nothing: the
//                                   first show of the page, or a switch
//                                   from another page.
//   SettingsPageFirstRenderAndPaint the same plus one paint of the whole page.
//   SettingsPageRebuildAfterARuleChange/1
//                                   what a rebuild after a structural change
//                                   costs: one rule's action switches kind,
//                                   the page is built and rendered again
//                                   (the other rules keep their widgets).
//
// Tabs: 0 Gestures, 1 Shortcuts (20 rules, each with an app pop-up of 300
// apps or a shortcut editor), 2 Ignored apps (20 listed), 3 General. The
// target for a rebuild is 30 ms.
#include "tests/trakko/TrakkoDesk.h"
#include "trakko/TrakkoController.h"
#include "trakko/ui/TrakkoSettingsView.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace kavo;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_gesture_settings_page";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Desk : testing::TrakkoDesk {
    Desk() {
        for (int i = 0; i < 300; ++i) {
            const std::string id = "org.example.App" + std::to_string(i);
            installed.apps.push_back(
                {id, "App " + std::to_string(1000 - i), "/apps/" + id + ".desktop", {}});
        }
        makeController(AppInfo{"1.4.0", 7, "kavo.example"});
        controller->catalog().refresh();
        queue.runUntilIdle();
        TrakkoStore& store = controller->store();
        for (int i = 0; i < 20; ++i) {
            GestureRule rule;
            rule.modifier = ShakeAction::Modifier::option;
            rule.triggerFlags = i % 2 ? Modifier::command : Modifier::option;
            rule.movement = GestureMode::combined;
            rule.gesture = i % 3 ? Gesture::shake : Gesture::circle;
            rule.action =
                i % 4 == 3 ? GestureAction::withShortcut(KeyShortcut(53, Modifier::control))
                           : GestureAction::withBundleID("org.example.App" + std::to_string(i * 7));
            store.motion.shortcuts.push_back(rule);
        }
        store.commitMotion();
        std::vector<std::string> ignored;
        for (int i = 0; i < 20; ++i)
            ignored.push_back("org.example.App" + std::to_string(i * 11));
        store.setIgnoredBundleIDs(ignored);
    }
};

void SettingsPageModel(benchmark::State& state) {
    application();
    Desk desk;
    TrakkoSettingsView view(*desk.controller, desk.layout, AppLanguage::danish);
    const int tab = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SettingsPage page = view.model().page(tab);
        benchmark::DoNotOptimize(page);
    }
}

// Renders the page of `tab` as a rebuild does; `change` runs untimed
// before each render. An empty page rendered in between makes every
// render a first one: the renderer keeps the groups of a page that kept
// their shape.
void render(benchmark::State& state, bool paint, bool fromScratch,
            const std::function<void(Desk&, int)>& change) {
    application();
    Desk desk;
    TrakkoSettingsView view(*desk.controller, desk.layout, AppLanguage::danish);
    view.resize(680, 640);
    view.show();
    QApplication::processEvents();
    const int tab = static_cast<int>(state.range(0));
    auto draw = [&](const SettingsPage& page) {
        QWidget* content = view.renderer().render(page, 560, view.scrollArea()->viewport());
        content->setFixedWidth(660);
        content->adjustSize();
        return content;
    };
    draw(view.model().page(tab));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (fromScratch) draw(SettingsPage{});
        if (change) change(desk, round++);
        // The earlier page goes the way a rebuild lets it go.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        QWidget* content = draw(view.model().page(tab));
        if (paint) benchmark::DoNotOptimize(content->grab());
    }
}

void SettingsPageFirstRender(benchmark::State& state) {
    render(state, false, true, {});
}

void SettingsPageFirstRenderAndPaint(benchmark::State& state) {
    render(state, true, true, {});
}

// A structural change: one rule's action switches between opening an app
// and pressing a shortcut, and its group is made anew.
void SettingsPageRebuildAfterARuleChange(benchmark::State& state) {
    render(state, false, false, [](Desk& desk, int round) {
        TrakkoStore& store = desk.controller->store();
        GestureRule& rule = store.motion.shortcuts[static_cast<std::size_t>(round % 20)];
        rule.action.kind = rule.action.kind == GestureAction::Kind::app
                               ? GestureAction::Kind::shortcut
                               : GestureAction::Kind::app;
        store.commitMotion();
    });
}

BENCHMARK(SettingsPageModel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsPageFirstRender)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsPageFirstRenderAndPaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsPageRebuildAfterARuleChange)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
