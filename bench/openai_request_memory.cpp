// Peak heap memory of a transcription request for the largest recording the
// client accepts (24 MB less one byte). The file is read straight into the
// request body, so the peak should stay near one copy of the audio; two
// copies or more is reported as an error.

#include "platform/HttpClient.h"
#include "platform/fake/FakeMainQueue.h"
#include "service/OpenAIClient.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocation(void* p) {
    if (!p) return;
    std::size_t now = liveBytes.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void noteRelease(void* p) {
    if (p) liveBytes.fetch_sub(malloc_usable_size(p));
}

} // namespace

// The replacements below pair malloc with free themselves; GCC cannot see
// that operator delete is replaced too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    noteAllocation(p);
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    noteRelease(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace kavo {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t audioSize = OpenAIClient::audioByteLimit - 1;

const fs::path& largestRecording() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / ("kavo-bench-" + std::to_string(::getpid()) + ".m4a");
        std::string bytes(audioSize, '\0');
        std::mt19937 random(7);
        for (auto& b : bytes) b = static_cast<char>(random());
        std::ofstream(p, std::ios::binary) << bytes;
        std::atexit([] { fs::remove(largestRecording()); });
        return p;
    }();
    return path;
}

// Answers every request with a short reply and keeps nothing.
class DiscardingHttpClient final : public HttpClient {
public:
    HttpResponse send(const HttpRequest& request) override {
        benchmark::DoNotOptimize(request.body.data());
        return HttpResponse{200, R"({"text":"ok"})", request.url};
    }
};

void report(benchmark::State& state, std::size_t peakExtra) {
    const double copies = static_cast<double>(peakExtra) / static_cast<double>(audioSize);
    state.counters["peak_extra_MiB"] = static_cast<double>(peakExtra) / 1048576.0;
    state.counters["audio_copies"] = copies;
    if (copies >= 2.0) state.SkipWithError("peak memory reached two copies of the audio");
}

void BM_BuildTranscriptionRequest(benchmark::State& state) {
    const fs::path& file = largestRecording();
    std::size_t worst = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        peakBytes.store(before);
        {
            HttpRequest request = OpenAIClient::transcriptionRequest(
                OpenAIClient::productionBaseURL, file, "sk-test", "gpt-transcribe", "da",
                Uuid::random());
            benchmark::DoNotOptimize(request.body.data());
        }
        worst = std::max(worst, peakBytes.load() - before);
    }
    report(state, worst);
}
BENCHMARK(BM_BuildTranscriptionRequest)->Unit(benchmark::kMillisecond);

// The whole call: request built off the main thread, sent, reply decoded and
// posted back.
void BM_TranscribeCall(benchmark::State& state) {
    const fs::path& file = largestRecording();
    FakeMainQueue queue;
    OpenAIClient client(queue, std::make_shared<DiscardingHttpClient>());
    std::size_t worst = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        peakBytes.store(before);
        bool ok = false;
        client.transcribe(file, "sk-test", "gpt-transcribe", "da",
                          [&ok](Result<TranscriptionResponse> r) { ok = r.ok(); });
        queue.runUntilIdle();
        if (!ok) state.SkipWithError("the call failed");
        worst = std::max(worst, peakBytes.load() - before);
    }
    report(state, worst);
}
BENCHMARK(BM_TranscribeCall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavo
