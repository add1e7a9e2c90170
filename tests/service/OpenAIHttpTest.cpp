// The OpenAI client over the real libcurl adapter, against a local HTTP
// server standing in for OpenAI on 127.0.0.1.

#include "core/Json.h"
#include "platform/HttpError.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/linux/curl/CurlHttpClient.h"
#include "service/OpenAIClient.h"
#include "service/VoiceError.h"
#include "tests/support/GzipResponse.h"
#include "tests/support/LocalOpenAI.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testsupport::LocalOpenAI;
using testsupport::Received;

// A complete HTTP/1.1 reply with a JSON body, closing the connection.
std::string jsonReply(const std::string& body) {
    // Content-Length lets the client stop reading at the body's end, and Connection: close matches
    // RawRecorder closing the socket after one reply.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Accepts one connection, keeps the request's raw bytes (the request line,
// the header lines as sent and the body, untouched by any parser), writes
// `reply` as it is and closes the connection.
class RawRecorder {
public:
    // Binds the loopback address with port 0 so the kernel picks a free port, then reads it back
    // with getsockname. The socket listens before the serving thread starts, so a client may
    // connect as soon as the constructor returns.
    explicit RawRecorder(std::string reply)
        : reply_(std::move(reply)) {
        // SOCK_CLOEXEC keeps the listener from being inherited by any child process.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the raw recorder cannot listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }
    // shutdown makes a pending accept return when no client ever connected, so join cannot hang.
    // The listener is closed only after the thread has finished with it.
    ~RawRecorder() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Head (request line and headers, up to the blank line) and body.
    std::pair<std::string, std::string> request() {
        std::lock_guard lock(mutex_);
        return {head_, body_};
    }

private:
    // Reads until the head's blank line is seen, then until Content-Length more bytes have
    // arrived; a head without that header counts as having no body. The header is matched
    // case-sensitively and only after a CR LF, so the request line never matches. A peer that
    // closes early ends the loop with whatever was read.
    void serveOne() {
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        std::string data;
        char chunk[65536];
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        for (;;) {
            ssize_t n = ::read(connection, chunk, sizeof chunk);
            if (n <= 0) break;
            data.append(chunk, static_cast<std::size_t>(n));
            if (headEnd == std::string::npos) {
                headEnd = data.find("\r\n\r\n");
                if (headEnd == std::string::npos) continue;
                headEnd += 4;
                std::smatch m;
                std::string head = data.substr(0, headEnd);
                if (std::regex_search(head, m, std::regex("\r\nContent-Length: ([0-9]+)\r\n")))
                    bodyLength = std::stoul(m[1]);
            }
            // Once the head is known, the body is complete when headEnd + bodyLength bytes are in;
            // any extra bytes in the last read stay in body_.
            if (data.size() >= headEnd + bodyLength) break;
        }
        {
            std::lock_guard lock(mutex_);
            if (headEnd != std::string::npos) {
                head_ = data.substr(0, headEnd);
                body_ = data.substr(headEnd);
            }
        }
        (void)!::write(connection, reply_.data(), reply_.size());
        ::close(connection);
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string head_;
    std::string body_;
};

// 1 GiB. zeros is a 64 KiB buffer that the responders below write from again and again.
constexpr std::size_t gibibyte = std::size_t{1} << 30;
const std::string zeros(64 * 1024, '\0');

// Responders for replies no sane server sends. Binary content types keep
// httplib from compressing the bodies itself.

// A 200 whose chunked body never ends.
void endlessBody(const httplib::Request&, httplib::Response& res) {
    // The provider writes 64 KiB on every call and never signals the end, so only the reader can
    // stop it.
    res.set_chunked_content_provider("application/octet-stream",
                                     [](std::size_t, httplib::DataSink& sink) {
                                         return sink.write(zeros.data(), zeros.size());
                                     });
}

// `status` with a body of `size` zero bytes, counting into `served` (when
// given) what reached the connection.
LocalOpenAI::Responder zeroBody(int status, std::size_t size,
                                std::shared_ptr<std::atomic<std::size_t>> served = nullptr) {
    // Captures status, size and served by value, so the responder outlives this call. Each
    // provider call writes at most 64 KiB and adds to served only what the sink accepted. A failed
    // write returns false, which ends the reply.
    return [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content_provider(
            size, "application/octet-stream",
            [served](std::size_t, std::size_t length, httplib::DataSink& sink) {
                const std::size_t n = std::min(length, zeros.size());
                if (!sink.write(zeros.data(), n)) return false;
                if (served) *served += n;
                return true;
            });
    };
}

// `status` with a gzip body that inflates to `size` zero bytes.
LocalOpenAI::Responder gzipBody(int status, std::size_t size) {
    // The body is produced as size / piece pieces of at most 1 MiB. For example, 1 GiB gives 1,024
    // pieces of 1,048,576 bytes, while 16,385 bytes gives one piece of 16,385 bytes. A size above
    // 1 MiB that is not a multiple of it is refused.
    const std::size_t piece = std::min<std::size_t>(size, 1'048'576);
    if (size % piece != 0) throw std::invalid_argument("the size is not a whole number of pieces");
    // The compressed source is built once, and the same object is handed to every reply this
    // responder sends.
    auto gzip = std::make_shared<testsupport::GzipZeros>(piece, size / piece);
    return [status, gzip](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        testsupport::sendGzip(res, gzip);
    };
}

// server_ answers through responders set per test with respondWith. Tests that need the raw bytes
// on the wire use a RawRecorder instead.
class OpenAIHttpTest : public ::testing::Test {
protected:
    // A recording-sized file of arbitrary bytes, CR LF and NUL included.
    fs::path audioFile(std::size_t size, std::string* bytes) {
        // A fixed seed gives the same bytes on every run. Bytes 100 to 103 are then forced to CR,
        // LF, NUL and a dash, so a body builder that treats such bytes specially would be caught.
        std::mt19937 random(42);
        bytes->resize(size);
        for (auto& b : *bytes)
            b = static_cast<char>(random());
        bytes->replace(100, 4, "\r\n\0-", 4);
        fs::path path = temp_.path() / "recording.m4a";
        testsupport::writeFile(path, *bytes);
        return path;
    }

    // Each call builds a client with a fresh libcurl transport, using the given session time-outs
    // and aimed at the local server.
    OpenAIClient client(HttpSessionTimeouts timeouts = {}) {
        return OpenAIClient(queue_, std::make_shared<CurlHttpClient>(timeouts), server_.baseURL());
    }

    // A VoiceError yields its text alone, so the expected values below are the messages
    // themselves. An HttpError is named by its kind only.
    template <class T> static std::string describe(const Result<T>& result) {
        if (result.ok()) return "ok";
        if (result.template errorAs<VoiceError>()) return result.errorDescription();
        if (result.template errorAs<DecodingError>()) return "DecodingError";
        if (auto* e = result.template errorAs<HttpError>()) {
            switch (e->kind()) {
            case HttpError::Kind::timedOut:
                return "HttpError timedOut";
            case HttpError::Kind::cannotConnect:
                return "HttpError cannotConnect";
            case HttpError::Kind::other:
                return "HttpError other";
            }
        }
        return "other: " + result.errorDescription();
    }

    // Runs one validate call to its end.
    std::string validate(const OpenAIClient& c) {
        std::optional<Result<void>> result;
        c.validate("sk-test", "gpt-transcribe", [&](Result<void> r) { result = std::move(r); });
        queue_.runUntilIdle();
        return result ? describe(*result) : "no completion";
    }

    testsupport::TempFolder temp_;
    FakeMainQueue queue_;
    LocalOpenAI server_;
};

TEST_F(OpenAIHttpTest, TranscriptionArrivesByteForByte) {
    std::string audio;
    const fs::path file = audioFile(300'000, &audio);
    RawRecorder recorder(
        jsonReply(R"({"text":"Hej verden","usage":{"type":"duration","seconds":4}})"));

    std::optional<Result<TranscriptionResponse>> reply;
    // No boundary id is given, so the client picks its own; the regex below reads it back from the
    // Content-Type header.
    OpenAIClient(queue_, std::make_shared<CurlHttpClient>(), recorder.baseURL())
        .transcribe(file, "sk-test", "gpt-transcribe", "da",
                    [&](Result<TranscriptionResponse> r) { reply = std::move(r); });
    queue_.runUntilIdle();
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->ok()) << reply->errorDescription();
    EXPECT_EQ(reply->value().text, "Hej verden");
    EXPECT_EQ(reply->value().usage, (TokenUsage{{}, {}, {}, 4.0, "duration", {}}));

    const auto [head, body] = recorder.request();
    std::smatch match;
    // The boundary must be Kavo- followed by an upper-case version 4 UUID: the third group starts
    // with 4 and the fourth with 8, 9, A or B.
    ASSERT_TRUE(std::regex_search(
        head, match,
        std::regex("\r\nContent-Type: multipart/form-data; boundary=(Kavo-[0-9A-F]{8}-[0-9A-F]{4}-"
                   "4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12})\r\n")))
        << head;
    const std::string b = match[1];
    const std::string expected =
        "--" + b + "\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\ngpt-transcribe\r\n" +
        "--" + b + "\r\nContent-Disposition: form-data; name=\"response_format\"\r\n\r\njson\r\n" +
        "--" + b + "\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nda\r\n" + "--" +
        b +
        "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"dictation.m4a\"\r\n"
        "Content-Type: audio/mp4\r\n\r\n" +
        audio + "\r\n--" + b + "--\r\n";
    // The sizes are compared first for a readable failure. The full comparison uses == so that
    // 300,000 bytes of audio are never printed.
    EXPECT_EQ(body.size(), expected.size());
    EXPECT_TRUE(body == expected) << "the body differs from the expected multipart bytes";
    EXPECT_TRUE(head.starts_with("POST /v1/audio/transcriptions HTTP/1.1\r\n")) << head;
    EXPECT_NE(head.find("\r\nAuthorization: Bearer sk-test\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(expected.size()) + "\r\n"),
              std::string::npos);
    // The request must carry no Expect header, which would make the transport wait for a 100
    // Continue before sending the body, and no Cookie header.
    EXPECT_EQ(head.find("\r\nExpect:"), std::string::npos) << "no waiting for 100 Continue";
    EXPECT_EQ(head.find("\r\nCookie:"), std::string::npos);
}

TEST_F(OpenAIHttpTest, AStandardMultipartParserReadsTheTranscriptionFields) {
    std::string audio;
    const fs::path file = audioFile(100'000, &audio);
    server_.respondWith(200, R"({"text":"ok"})");
    std::optional<Result<TranscriptionResponse>> reply;
    client().transcribe(file, "sk-test", "gpt-transcribe", "",
                        [&](Result<TranscriptionResponse> r) { reply = std::move(r); });
    queue_.runUntilIdle();
    ASSERT_TRUE(reply && reply->ok()) << (reply ? reply->errorDescription() : "no completion");

    // lastParts is the server's own multipart parse of the last request. An empty language must
    // leave out the language part, which leaves three parts.
    auto parts = server_.lastParts();
    ASSERT_EQ(parts.size(), 3u) << "no language field for an empty language code";
    EXPECT_EQ(parts[0].name, "model");
    EXPECT_EQ(parts[0].content, "gpt-transcribe");
    EXPECT_EQ(parts[1].name, "response_format");
    EXPECT_EQ(parts[1].content, "json");
    EXPECT_EQ(parts[2].name, "file");
    EXPECT_EQ(parts[2].filename, "dictation.m4a");
    EXPECT_EQ(parts[2].content_type, "audio/mp4");
    // == rather than EXPECT_EQ keeps the binary audio out of any failure message.
    EXPECT_TRUE(parts[2].content == audio);
}

TEST_F(OpenAIHttpTest, RewriteSendsCompactJsonWithSixMembers) {
    server_.respondWith(
        200,
        R"({"status":"completed","output":[{"type":"message","content":[{"type":"output_text","text":" Hej. "}]}]})");
    std::optional<Result<RewriteResponse>> reply;
    client().rewrite("hej \"du\"\næøå", "  Ret teksten.\n", "sk-test",
                     [&](Result<RewriteResponse> r) { reply = std::move(r); });
    queue_.runUntilIdle();
    ASSERT_TRUE(reply && reply->ok()) << (reply ? reply->errorDescription() : "no completion");
    // The output text has spaces on both sides, and completedText returns it trimmed.
    EXPECT_EQ(reply->value().completedText(), "Hej.");

    auto received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    const Received& r = received[0];
    EXPECT_EQ(r.path, "/v1/responses");
    EXPECT_EQ(r.header("Authorization"), "Bearer sk-test");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    Json body = Json::parse(r.body);
    // Dumping the parsed body must reproduce the bytes sent, so the client adds no whitespace of
    // its own.
    EXPECT_EQ(body.dump(), r.body) << "written compactly";
    ASSERT_EQ(body.size(), 6u) << r.body;
    EXPECT_EQ(body["model"], "gpt-6-luna");
    EXPECT_TRUE(body["instructions"].is_string());
    EXPECT_EQ(body["input"], "hej \"du\"\næøå");
    EXPECT_EQ(body["store"], false);
    EXPECT_EQ(body["reasoning"], Json({{"effort", "none"}}));
    EXPECT_TRUE(body["max_output_tokens"].is_number_integer());
    EXPECT_EQ(body["max_output_tokens"], 4096);
}

TEST_F(OpenAIHttpTest, ValidationGetsTheModelWithoutABody) {
    EXPECT_EQ(validate(client()), "ok");
    auto received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/v1/models/gpt-transcribe");
    EXPECT_EQ(received[0].header("Authorization"), "Bearer sk-test");
    EXPECT_FALSE(received[0].has("Content-Type"));
    // Not even a zero Content-Length may accompany the GET.
    EXPECT_EQ(received[0].header("Content-Length"), "<absent>");
    EXPECT_TRUE(received[0].body.empty());
}

// Because redirects are not followed, 301, 302 and 307 are reported with their own status, and the
// server's count grows by exactly one request per case.
TEST_F(OpenAIHttpTest, StatusCodesMapToTheirTexts) {
    const std::string down =
        "OpenAI er midlertidigt utilgængelig. Du kan prøve optagelsen igen fra historikken.";
    struct Case {
        int status;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {200, "ok"},
        {204, "ok"},
        {401, "OpenAI afviste API-nøglen. Kontrollér nøglen under API."},
        {403, "OpenAI gav ikke adgang. Kontrollér projektets tilladelser."},
        {404, "Modellen er ikke tilgængelig for denne API-nøgle. Vælg en anden under API."},
        {429, "OpenAI har nået en forbrugs- eller hastighedsgrænse. Kontrollér din API-konto, og "
              "prøv igen."},
        {500, down},
        {503, down},
        {599, down},
        {418, "OpenAI-kaldet mislykkedes (HTTP 418)."},
        {400, "OpenAI-kaldet mislykkedes (HTTP 400)."},
        {301, "OpenAI-kaldet mislykkedes (HTTP 301)."},
        {302, "OpenAI-kaldet mislykkedes (HTTP 302)."},
        {307, "OpenAI-kaldet mislykkedes (HTTP 307)."},
    };
    const OpenAIClient c = client();
    for (const auto& k : cases) {
        const std::size_t before = server_.received().size();
        // The handler captures k by reference. That stays valid because validate runs to its end
        // before the loop moves on.
        server_.respondWith([&k, this](const httplib::Request&, httplib::Response& res) {
            res.status = k.status;
            // A redirect that would succeed if it were followed.
            res.set_header("Location", server_.baseURL() + "/v1/models/gpt-transcribe");
            res.set_content(R"({"error":{"message":"ignored"}})", "application/json");
        });
        EXPECT_EQ(validate(c), k.expected) << "HTTP " << k.status;
        EXPECT_EQ(server_.received().size(), before + 1) << "HTTP " << k.status << ": one request";
    }
}

// In HTTP/1.1 a 1xx reply is informational: the transport waits for the
// final reply after it. Only a 101 without an upgrade ends the header, and
// its body runs to the end of the connection; then the status reaches check.
TEST_F(OpenAIHttpTest, InformationalStatuses) {
    struct Case {
        std::string reply;
        std::string expected;
    };
    // A 100 followed by the close leaves no final reply, so the transport fails with kind other
    // before check is ever reached.
    const std::vector<Case> cases = {
        {"HTTP/1.1 101 Switching Protocols\r\n\r\n{}", "OpenAI-kaldet mislykkedes (HTTP 101)."},
        {"HTTP/1.1 100 Continue\r\n\r\n", "HttpError other"},
    };
    for (const auto& k : cases) {
        // Each case gets a fresh recorder, since one serves a single connection only.
        RawRecorder recorder(k.reply);
        OpenAIClient raw(queue_, std::make_shared<CurlHttpClient>(), recorder.baseURL());
        EXPECT_EQ(validate(raw), k.expected) << k.reply;
    }
}

// Validation is left out because it ignores the body of a 200.
TEST_F(OpenAIHttpTest, A200ThatIsNotJsonIsADecodingError) {
    server_.respondWith([](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>Bad gateway</html>", "text/html");
    });
    std::string audio;
    const fs::path file = audioFile(1000, &audio);
    std::vector<std::string> outcomes;
    const OpenAIClient c = client();
    c.transcribe(file, "k", "gpt-transcribe", "",
                 [&](Result<TranscriptionResponse> r) { outcomes.push_back(describe(r)); });
    c.rewrite("t", "p", "k", [&](Result<RewriteResponse> r) { outcomes.push_back(describe(r)); });
    queue_.runUntilIdle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DecodingError", "DecodingError"}));
}

TEST_F(OpenAIHttpTest, AStalledServerTimesOutOnTheIdleTimeOut) {
    // With the server stalled, only the transport's idle time-out can end each wait.
    server_.stall();
    struct Case {
        const char* name;
        HttpSessionTimeouts session;
        double request;
    };
    // The shorter of the request's and the session's idle time-outs applies.
    const std::vector<Case> cases = {
        {"short session time-out", {1, 30}, 60},
        {"short request time-out", {90, 150}, 1},
    };
    // Each case sets one side to 1 second and the other far higher. Both must time out within 10
    // seconds, so the smaller idle time-out is the one enforced. The first field of
    // HttpSessionTimeouts acts as the idle time-out here.
    for (const auto& k : cases) {
        CurlHttpClient http(k.session);
        HttpRequest request =
            OpenAIClient::validationRequest(server_.baseURL(), "k", "gpt-transcribe");
        // The built request's time-out is overwritten so that each case can choose it.
        request.timeout = k.request;
        const auto start = Clock::now();
        try {
            http.send(request);
            ADD_FAILURE() << k.name << ": got a reply";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind(), HttpError::Kind::timedOut) << k.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()), "") << k.name;
        }
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << k.name;
    }
    // Through the client, the transport's error reaches the caller unchanged.
    EXPECT_EQ(validate(client({1, 30})), "HttpError timedOut");
}

TEST_F(OpenAIHttpTest, TheResourceTimeOutBoundsABusyReply) {
    // One byte every 50 ms keeps the connection from ever being idle.
    server_.respondWith([this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/json", [this](std::size_t, httplib::DataSink& sink) {
                // The provider sends a byte every 50 ms and stops only once server_.released() is
                // true.
                if (server_.released()) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write(" ", 1);
            });
    });
    const auto start = Clock::now();
    // With session time-outs {30, 1}, the idle limit is never reached because bytes keep arriving,
    // so the 1-second second field must end the call. The 900 ms lower bound shows it was not cut
    // earlier for another reason.
    EXPECT_EQ(validate(client({30, 1})), "HttpError timedOut");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_GT(Clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(OpenAIHttpTest, ARefusedConnectionIsReportedAsSuch) {
    // A bound socket that does not listen refuses connections.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    OpenAIClient refused(queue_, std::make_shared<CurlHttpClient>(), url);
    std::optional<Result<void>> result;
    refused.validate("k", "gpt-transcribe", [&](Result<void> r) { result = std::move(r); });
    // The socket is closed only after the call has finished, so nothing else can take the port in
    // the meantime.
    queue_.runUntilIdle();
    ::close(fd);
    ASSERT_TRUE(result);
    EXPECT_EQ(describe(*result), "HttpError cannotConnect") << result->errorDescription();
}

// The key goes into a header as given: one read back from the keyring with a
// line break or NUL in it must not forge a header or be cut short on the wire.
TEST_F(OpenAIHttpTest, AKeyThatWouldBreakTheHeaderIsNeverSent) {
    // The keys hold CR LF, a lone LF, a lone CR and an embedded NUL. The NUL key needs its
    // explicit length of 12, or the string would end at the NUL.
    const std::vector<std::string> keys = {
        "sk-test\r\nX-Injected: 1",
        "sk-test\n",
        "sk-te\rst",
        std::string("sk-test\0tail", 12),
    };
    const OpenAIClient c = client();
    for (const auto& key : keys) {
        std::optional<Result<void>> result;
        c.validate(key, "gpt-transcribe", [&](Result<void> r) { result = std::move(r); });
        queue_.runUntilIdle();
        ASSERT_TRUE(result);
        // Each key fails in the transport with kind other, and the description must not contain
        // the key.
        EXPECT_EQ(describe(*result), "HttpError other") << testing::PrintToString(key);
        EXPECT_EQ(result->errorDescription().find("sk-"), std::string::npos)
            << "the description must not quote the key";
    }
    // No request arrived at all, so each bad key was refused before anything reached the server.
    EXPECT_TRUE(server_.received().empty()) << server_.received().size() << " requests arrived";
}

// Replies are short JSON; anything longer, however it arrives, is refused
// once its decoded bytes pass the client's limit, not held in memory whole.
TEST_F(OpenAIHttpTest, AnOversizedReplyIsRefusedAtTheLimit) {
    struct Case {
        const char* name;
        LocalOpenAI::Responder respond;
    };
    // 4,194,304 bytes is 4 × 1,048,576, the limit named in the client's error. The gzip body is
    // small on the wire but inflates to 1 GiB, so the limit must be counted in decoded bytes.
    const std::vector<Case> cases = {
        {"endless chunked body", endlessBody},
        {"gzip inflating to 1 GiB", gzipBody(200, gibibyte)},
    };
    const OpenAIClient c = client();
    for (const auto& k : cases) {
        server_.respondWith(k.respond);
        std::optional<Result<void>> result;
        c.validate("sk-test", "gpt-transcribe", [&](Result<void> r) { result = std::move(r); });
        queue_.runUntilIdle();
        ASSERT_TRUE(result) << k.name;
        EXPECT_EQ(describe(*result), "HttpError other") << k.name;
        EXPECT_EQ(result->errorDescription(), "The reply is larger than 4194304 bytes") << k.name;
    }
}

// The client reads an error from its status alone: of a huge error body
// only the start is kept, and the rest is not even downloaded.
TEST_F(OpenAIHttpTest, AnErrorWithAHugeBodyKeepsItsStatusAndLittleElse) {
    // served counts the bytes the server managed to write, so it shows how much of the 1 GiB body
    // actually left the server.
    auto served = std::make_shared<std::atomic<std::size_t>>(0);
    server_.respondWith(zeroBody(401, gibibyte, served));
    // Through the client, only the 401 status matters for the result.
    EXPECT_EQ(validate(client()), "OpenAI afviste API-nøglen. Kontrollér nøglen under API.");

    *served = 0;
    // Through the transport directly, the response keeps its 401 with a body cut to exactly
    // errorBodyKept zero bytes. The server wrote less than the full body, so the download was
    // abandoned early.
    CurlHttpClient http;
    const HttpResponse response =
        http.send(OpenAIClient::validationRequest(server_.baseURL(), "k", "gpt-transcribe"));
    EXPECT_EQ(response.statusCode, 401);
    EXPECT_TRUE(response.body == std::string(CurlHttpClient::errorBodyKept, '\0'))
        << response.body.size() << " bytes kept";
    EXPECT_LT(served->load(), gibibyte) << "the whole body was downloaded";
}

// Through the transport directly, with a limit as small as an update check
// uses: the limit counts decoded bytes and holds to the byte; an error body
// is cut at errorBodyKept, or at the limit when that is smaller.
TEST_F(OpenAIHttpTest, TheBodyLimitHoldsToTheByte) {
    // 16,384 is 16 × 1,024.
    constexpr std::size_t limit = 16'384;
    constexpr std::size_t kept = CurlHttpClient::errorBodyKept;
    const std::string url = server_.baseURL() + "/v1/models/gpt-transcribe";
    struct Case {
        const char* name;
        LocalOpenAI::Responder respond;
        std::size_t limit;
        std::optional<std::size_t> bodyKept; // none: refused
    };
    // A 200 passes up to the limit and is refused one byte over, whether sent plain,
    // gzip-compressed or chunked without end. A 404 is not refused: its body is cut to
    // errorBodyKept bytes, or to the limit when that is smaller, as the last case with a limit of
    // 100 shows.
    const std::vector<Case> cases = {
        {"200 at the limit", zeroBody(200, limit), limit, limit},
        {"200 one byte over", zeroBody(200, limit + 1), limit, std::nullopt},
        {"gzip inflating to the limit", gzipBody(200, limit), limit, limit},
        {"gzip inflating one byte over", gzipBody(200, limit + 1), limit, std::nullopt},
        {"endless chunked body", endlessBody, limit, std::nullopt},
        {"404 of errorBodyKept bytes", zeroBody(404, kept), limit, kept},
        {"404 one byte longer", zeroBody(404, kept + 1), limit, kept},
        {"gzip 404 inflating to 1 GiB", gzipBody(404, gibibyte), limit, kept},
        {"404 over a smaller limit", zeroBody(404, kept), 100, 100},
    };
    CurlHttpClient http;
    for (const auto& k : cases) {
        server_.respondWith(k.respond);
        HttpRequest request;
        request.url = url;
        request.bodyLimit = k.limit;
        try {
            const HttpResponse response = http.send(request);
            // A case that should have been refused but returned is a failure, and continue skips
            // the body check.
            if (!k.bodyKept) {
                ADD_FAILURE() << k.name << ": accepted " << response.body.size() << " bytes";
                continue;
            }
            EXPECT_TRUE(response.body == std::string(*k.bodyKept, '\0'))
                << k.name << ": " << response.body.size() << " bytes";
        } catch (const HttpError& e) {
            EXPECT_FALSE(k.bodyKept) << k.name << ": " << e.what();
            // The refusal text names the limit in force, 16384 in each refused case here.
            EXPECT_EQ(std::string(e.what()),
                      "The reply is larger than " + std::to_string(k.limit) + " bytes")
                << k.name;
        }
    }
}

// One CurlHttpClient is shared by six threads sending at once. Each thread writes only its own
// slot of statuses, so no lock is needed, and all threads are joined before the vector is read.
TEST_F(OpenAIHttpTest, RequestsFromSeveralThreadsAtOnce) {
    CurlHttpClient http;
    std::vector<long> statuses(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < statuses.size(); ++i)
        threads.emplace_back([&, i] {
            statuses[i] =
                http.send(OpenAIClient::validationRequest(server_.baseURL(), "k", "gpt-transcribe"))
                    .statusCode;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(statuses, std::vector<long>(6, 200));
    EXPECT_EQ(server_.received().size(), 6u);
}

} // namespace
} // namespace kavo
