// The dictation session on a real desktop, timed end to end. Run it under
// the harness (one line):
//
//   scripts/desktop-harness --components=keyring,x11,wm,audio,a11y,sysbus
//     build/bench/bench_dictation_desktop [PRESSES] [IDLE_SECONDS]
//
// 1. Key press → first captured audio buffer: the "user" presses Alt with
//    XTest; the time runs until the recorder has counted its first samples.
//    The first press follows start-up by one second, as a person's would.
// 2. Key release → text in the field: Alt held 0.6 s, then released; the
//    time runs until a Qt window of another process reports the change of
//    its field (both clocks are CLOCK_MONOTONIC). The local stand-in for
//    OpenAI answers at once; the time it spends in its handlers is taken off.
// 3. Idle: CPU time of the process over IDLE_SECONDS with nothing to do, and
//    its proportional set size from /proc/self/smaps_rollup, with the AAC
//    encoder loaded.
#include "app/DesktopApp.h"
#include "dictation/AppStore.h"
#include "platform/AudioRecorder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LocalOpenAI.h"
#include "tests/support/QtPump.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cctype>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "tests/support/XTestUser.h"

using namespace kavo;
using namespace std::chrono_literals;
using testsupport::pumpFor;
using testsupport::pumpUntil;

namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/self/smaps_rollup, in kB.
long rollup(const std::string& field) {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string name;
    long value = 0;
    while (in >> name) {
        if (name == field + ":" && in >> value) return value;
        in.ignore(1 << 12, '\n');
    }
    return -1;
}

// The mappings with the largest PSS, summed per file (anonymous memory as
// "[anon]"), largest first.
void printLargestMappings() {
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, long> pss;
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            name.clear();
            std::getline(fields >> std::ws, name);
            if (name.empty()) name = "[anon]";
        } else if (line.starts_with("Pss:")) {
            pss[name] += std::stol(line.substr(4));
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (auto& [file, kb] : pss)
        sorted.emplace_back(kb, file);
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t i = 0; i < std::min<std::size_t>(25, sorted.size()); ++i)
        std::printf("  %8.1f MB  %s\n", sorted[i].first / 1024.0, sorted[i].second.c_str());
}

void report(const char* what, std::vector<double> milliseconds) {
    if (milliseconds.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    auto at = [&](double q) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     static_cast<std::size_t>(q * milliseconds.size()))];
    };
    std::printf("%s: n=%zu min %.1f  p50 %.1f  p95 %.1f  max %.1f ms\n", what, milliseconds.size(),
                milliseconds.front(), at(0.5), at(0.95), milliseconds.back());
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 50;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    QApplication application(argc, argv);
    testsupport::XTestUser user;
    if (!user.ready()) {
        std::fprintf(stderr, "no X display: run under scripts/desktop-harness\n");
        return 2;
    }

    testsupport::LocalOpenAI openAI;
    std::mutex handlerMutex;
    double handlerSeconds = 0;
    openAI.respondWith([&](const httplib::Request& request, httplib::Response& response) {
        const double start = monotonicSeconds();
        if (request.path == "/v1/audio/transcriptions")
            response.set_content(R"({"text":"hej"})", "application/json");
        else
            response.set_content(R"({"status":"completed","output":[{"type":"message",)"
                                 R"("content":[{"type":"output_text","text":"Hej."}]}]})",
                                 "application/json");
        std::lock_guard lock(handlerMutex);
        handlerSeconds += monotonicSeconds() - start;
    });

    testsupport::TempFolder data;
    DesktopApp desktop(
        {.applicationSupport = data.path(), .openAIBaseURL = openAI.baseURL()});
    AppStore& session = desktop.session();
    session.store().saveKey("sk-bench-dictation-desktop");
    if (!pumpUntil([&] { return session.store().hasKey(); }, 10s)) {
        std::fprintf(stderr, "the keyring took no key: %s\n", session.store().apiStatus().c_str());
        return 1;
    }
    testsupport::ChildProcess fields({KAVO_FOCUS_FIELDS_WINDOW});
    if (!fields.readLine() || !fields.command("report") || !fields.command("plain")) {
        std::fprintf(stderr, "the field window did not start\n");
        return 1;
    }
    pumpFor(1s);

    // 1. Press → first buffer.
    std::vector<double> pressToBuffer;
    for (int i = 0; i < presses; ++i) {
        const double pressed = monotonicSeconds();
        user.press(testsupport::XTestUser::altLeft);
        const bool heard = pumpUntil([&] { return desktop.recorder().currentTime() > 0; }, 3s);
        const double firstBuffer = monotonicSeconds();
        user.release(testsupport::XTestUser::altLeft);
        if (heard) pressToBuffer.push_back((firstBuffer - pressed) * 1000);
        if (i == 0) std::printf("first press after start-up: %.1f ms\n", (firstBuffer - pressed) * 1000);
        pumpFor(100ms);
        session.cancelRecording();
        pumpFor(200ms);
    }
    report("key press -> first audio buffer", pressToBuffer);

    // 2. Release → text in the field.
    std::vector<double> releaseToText;
    for (int i = 0; i < presses; ++i) {
        user.press(testsupport::XTestUser::altLeft);
        pumpFor(600ms);
        {
            std::lock_guard lock(handlerMutex);
            handlerSeconds = 0;
        }
        const double released = monotonicSeconds();
        user.release(testsupport::XTestUser::altLeft);
        std::optional<std::string> line;
        pumpUntil(
            [&] {
                line = fields.readLine(0ms);
                return line.has_value();
            },
            10s);
        double changed = 0;
        if (line && std::sscanf(line->c_str(), "changed plain %lf", &changed) == 1) {
            std::lock_guard lock(handlerMutex);
            releaseToText.push_back((changed - released - handlerSeconds) * 1000);
        } else {
            std::fprintf(stderr, "no text (%s): %s\n", line.value_or("nothing").c_str(),
                         session.status().c_str());
        }
        pumpUntil([&] { return session.phase() == AppStore::Phase::idle; }, 5s);
        pumpFor(200ms);
    }
    report("key release -> text in the field (stand-in time taken off)", releaseToText);

    // 3. Idle.
    pumpFor(2s);
    const double cpuBefore = cpuSeconds();
    const double wallBefore = monotonicSeconds();
    // The real loop, asleep in poll() between the session's ticks.
    QTimer::singleShot(std::chrono::seconds(idleSeconds), &application, &QApplication::quit);
    application.exec();
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = monotonicSeconds() - wallBefore;
    std::printf("idle: %.3f %% of a core over %.0f s\n", 100 * cpu / wall, wall);
    std::printf("idle: PSS %.1f MB, RSS %.1f MB\n", rollup("Pss") / 1024.0, rollup("Rss") / 1024.0);
    if (std::getenv("KAVO_BENCH_SMAPS")) printLargestMappings();
    if (std::getenv("KAVO_BENCH_TRIM")) {
        malloc_trim(0);
        std::printf("after malloc_trim: PSS %.1f MB\n", rollup("Pss") / 1024.0);
    }
    return 0;
}
