// The app catalog's scan and hand-over with 300 installed apps.
//
//   FirstScan      GIO's first scan in this process: it reads the folders
//                  and every desktop file (the files themselves are in the
//                  page cache, having just been written). Run the program
//                  a few times with --benchmark_filter=FirstScan for more
//                  than one figure.
//   WarmScan       later scans, GIO's folder index in place.
//   HandOverAndSort  what the main thread does when a scan comes in: the
//                  list taken over and sorted by name (a fake scan of the
//                  same 300 apps on a virtual main queue).
//
// The desktop files are generated in a temporary $XDG_DATA_HOME with an
// empty $XDG_DATA_DIRS, so the figures do not depend on what is installed.

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/gio/GioInstalledApps.h"
#include "trakko/AppCatalog.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kavo;

constexpr int appCount = 300;

const char* const words[] = {"Text",   "Editor", "Mail",  "Photos",   "Kalender", "Æble",
                             "Ørsted", "Åben",   "Music", "terminal", "Notes",    "Maps"};

std::string appName(int index) {
    return std::string(words[index % 12]) + " " + words[(index / 12) % 12] + " " +
           std::to_string(index);
}

// The temporary data folders, made once before GIO's first use and removed
// when the program ends.
class DataFolders {
public:
    DataFolders() {
        std::string pattern = (fs::temp_directory_path() / "kavo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        const fs::path applications = root_ / "data" / "applications";
        fs::create_directories(applications);
        fs::create_directories(root_ / "system");
        for (int i = 0; i < appCount; ++i) {
            std::ofstream(applications / ("dev.kavo.Bench" + std::to_string(i) + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=" << appName(i)
                << "\nName[da]=" << appName(i) << " (da)\nComment=A generated app\n"
                << "Exec=/bin/true %U\nIcon=dev.kavo.Bench" << i
                << "\nCategories=Utility;\nMimeType=text/x-kavo-bench-" << i % 7 << ";\n"
                << (i % 10 == 0 ? "NoDisplay=true\n" : "");
        }
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root_ / "system").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    ~DataFolders() {
        std::error_code error;
        fs::remove_all(root_, error);
    }

private:
    fs::path root_;
};

void prepare() {
    static DataFolders folders;
}

void FirstScan(benchmark::State& state) {
    prepare();
    const GioInstalledApps apps;
    std::size_t found = 0;
    for (auto _ : state)
        found = apps.scan().size();
    state.counters["apps"] = static_cast<double>(found);
}
// Registered first, so it meets GIO before anything else does.
BENCHMARK(FirstScan)->Iterations(1)->Unit(benchmark::kMillisecond);

void WarmScan(benchmark::State& state) {
    prepare();
    const GioInstalledApps apps;
    apps.scan();
    std::size_t found = 0;
    for (auto _ : state)
        found = apps.scan().size();
    state.counters["apps"] = static_cast<double>(found);
}
BENCHMARK(WarmScan)->Unit(benchmark::kMillisecond);

void HandOverAndSort(benchmark::State& state) {
    FakeInstalledApps installed;
    for (int i = appCount - 1; i >= 0; --i)
        installed.apps.push_back(
            {"dev.kavo.Bench" + std::to_string(i),
             appName(i),
             "/data/applications/dev.kavo.Bench" + std::to_string(i) + ".desktop",
             {"dev.kavo.Bench" + std::to_string(i), ""}});
    FakeWorkspace workspace;
    FakeDialogs dialogs;
    FakeMainQueue queue;
    AppCatalog catalog(installed, workspace, dialogs, queue, "/data/applications");
    for (auto _ : state) {
        catalog.refresh();
        queue.runUntilIdle();
        benchmark::DoNotOptimize(catalog.apps().data());
    }
}
BENCHMARK(HandOverAndSort)->Unit(benchmark::kMicrosecond);

} // namespace
