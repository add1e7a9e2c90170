// Peak heap memory of receiving a hostile reply through the libcurl adapter:
// a 200 with a 1 GiB body, a gzip body that inflates to 1 GiB (1 MiB on the
// wire) and a 401 with a 1 GiB body. The body limit caps what a reply may
// take, so the peak should stay within the limit plus libcurl's own buffers
// and the adapter's small starting buffer, and that of the 401 within
// CurlHttpClient::errorBodyKept plus the same; more than 256 KiB over is
// reported as an error.
//
// Counted are the allocations of the thread that sends, both the program's
// (operator new) and libcurl's (its allocator hooks, zlib's inflate state
// included); the local server runs on threads of its own and is not counted.

#include "platform/HttpError.h"
#include "platform/linux/curl/CurlHttpClient.h"
#include "service/OpenAIClient.h"
#include "tests/support/GzipZeros.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <httplib.h>
#include <malloc.h>
#include <new>
#include <string>
#include <thread>

namespace {

// Per thread, so the server's threads do not blur the sender's figures.
thread_local std::ptrdiff_t liveBytes = 0;
thread_local std::ptrdiff_t peakBytes = 0;

void* noteAllocation(void* p) {
    if (p) {
        liveBytes += static_cast<std::ptrdiff_t>(malloc_usable_size(p));
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return p;
}

void noteRelease(void* p) {
    if (p) liveBytes -= static_cast<std::ptrdiff_t>(malloc_usable_size(p));
}

void* curlMalloc(std::size_t size) {
    return noteAllocation(std::malloc(size));
}
void curlFree(void* p) {
    noteRelease(p);
    std::free(p);
}
void* curlRealloc(void* p, std::size_t size) {
    const auto before = static_cast<std::ptrdiff_t>(p ? malloc_usable_size(p) : 0);
    void* moved = std::realloc(p, size);
    if (!moved) return nullptr;
    liveBytes -= before;
    return noteAllocation(moved);
}
char* curlStrdup(const char* text) {
    return static_cast<char*>(noteAllocation(::strdup(text)));
}
void* curlCalloc(std::size_t count, std::size_t size) {
    return noteAllocation(std::calloc(count, size));
}

} // namespace

// The replacements below pair malloc with free themselves; GCC cannot see
// that operator delete is replaced too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return noteAllocation(p);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    noteRelease(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace kavo {
namespace {

constexpr std::size_t gibibyte = std::size_t{1} << 30;
constexpr std::ptrdiff_t budget = 256 * 1024;

// Serves the hostile replies on 127.0.0.1 for the whole run.
class HostileServer {
public:
    HostileServer()
        : gzip_(1'048'576, gibibyte / 1'048'576)
        , zeros_(64 * 1024, '\0') {
        server_.Get("/body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= gibibyte) sink.done();
                    return offset >= gibibyte || sink.write(zeros_.data(), zeros_.size());
                });
        });
        server_.Get("/gzip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content_provider(gzip_.wireSize(), "application/octet-stream",
                                     [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         return gzip_.writeTo(
                                             [&sink](const char* data, std::size_t length) {
                                                 return sink.write(data, length);
                                             });
                                     });
        });
        server_.Get("/error", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 401;
            res.set_content_provider(
                gibibyte, "application/octet-stream",
                [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                    return sink.write(zeros_.data(), std::min(length, zeros_.size()));
                });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HostileServer() {
        server_.stop();
        thread_.join();
    }

    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    testsupport::GzipZeros gzip_;
    std::string zeros_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

HostileServer& server() {
    static HostileServer instance;
    return instance;
}

CurlHttpClient& http() {
    static CurlHttpClient client = [] {
        // Before the client's own curl_global_init, which then finds
        // libcurl set up and leaves the hooks in place.
        curl_global_init_mem(CURL_GLOBAL_DEFAULT, curlMalloc, curlFree, curlRealloc, curlStrdup,
                             curlCalloc);
        return CurlHttpClient();
    }();
    return client;
}

enum class Outcome { refused, cut };

// One request per iteration under the limit given as the argument; reports
// the worst peak over the heap in use before the request, and how far it
// went past what the reply may keep (the limit, or errorBodyKept of an
// error's body).
void measure(benchmark::State& state, const char* path, Outcome expected) {
    HttpRequest request;
    request.url = server().url(path);
    request.bodyLimit = static_cast<std::size_t>(state.range(0));
    CurlHttpClient& client = http();
    std::ptrdiff_t worst = 0;
    for (auto _ : state) {
        const std::ptrdiff_t before = liveBytes;
        peakBytes = before;
        try {
            HttpResponse response = client.send(request);
            benchmark::DoNotOptimize(response.body.data());
            if (expected == Outcome::refused) state.SkipWithError("the reply was accepted");
        } catch (const HttpError& e) {
            if (expected == Outcome::cut) state.SkipWithError(e.what());
        }
        worst = std::max(worst, peakBytes - before);
    }
    const auto kept = static_cast<std::ptrdiff_t>(
        expected == Outcome::refused ? request.bodyLimit
                                     : std::min(request.bodyLimit, CurlHttpClient::errorBodyKept));
    state.counters["peak_KiB"] = static_cast<double>(worst) / 1024.0;
    state.counters["beyond_kept_KiB"] = static_cast<double>(worst - kept) / 1024.0;
    if (worst > kept + budget) state.SkipWithError("the peak passed what is kept by over 256 KiB");
}

constexpr auto updateCheckLimit = 16'384;
constexpr auto openAILimit = static_cast<std::int64_t>(OpenAIClient::replyByteLimit);

void BM_LargeBody(benchmark::State& state) {
    measure(state, "/body", Outcome::refused);
}
BENCHMARK(BM_LargeBody)->Arg(updateCheckLimit)->Arg(openAILimit)->Unit(benchmark::kMillisecond);

void BM_GzipBomb(benchmark::State& state) {
    measure(state, "/gzip", Outcome::refused);
}
BENCHMARK(BM_GzipBomb)->Arg(updateCheckLimit)->Arg(openAILimit)->Unit(benchmark::kMillisecond);

// The status stands; the body is cut at CurlHttpClient::errorBodyKept.
void BM_LargeErrorBody(benchmark::State& state) {
    measure(state, "/error", Outcome::cut);
}
BENCHMARK(BM_LargeErrorBody)
    ->Arg(updateCheckLimit)
    ->Arg(openAILimit)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavo
