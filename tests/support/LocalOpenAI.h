/*
 * Runs an httplib server on a free loopback port, on a listening thread of its own, that records
 * each request and answers it through a replaceable responder. All three routes funnel into one
 * `record` lambda. It copies the request into `received_` under `mutex_`, then copies the current
 * responder out under the same lock and calls it after unlocking, falling back to an empty JSON
 * object. Tests pick the answer with respondWith, answerDictation or stall, and read copies back
 * with received() and lastParts(). The destructor releases any stall before stopping the server
 * and joining its thread.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::testsupport {

// One request as the server saw it, kept by value so it outlives httplib's request object.
struct Received {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;

    // Gives a value stored under `name`, or "<absent>" when there is none, so a missing header
    // never compares equal to an empty one.
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "<absent>" : it->second;
    }
    bool has(const std::string& name) const { return headers.count(name) > 0; }
};

// A local HTTP server on 127.0.0.1 standing in for the OpenAI API:
// records every request it receives and answers with `respond`.
class LocalOpenAI {
public:
    using Responder = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalOpenAI() {
        // `reader` is null where the body has already been consumed or there is none; otherwise
        // `body` is filled from its raw chunks.
        auto record = [this](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader* reader) {
            Received r{req.method, req.path, req.headers, req.body};
            // Raw bytes, not httplib's multipart parsing.
            if (reader)
                (*reader)([&r](const char* data, std::size_t length) {
                    r.body.append(data, length);
                    return true;
                });
            // The responder is copied out under the lock and called after it is released:
            // stall()'s responder locks `mutex_` itself, so calling it under the lock would
            // deadlock, and received() and release() would be blocked meanwhile.
            Responder respond;
            {
                std::lock_guard lock(mutex_);
                // Recorded before answering, so a request whose reply is stalled or gated already
                // shows in received().
                received_.push_back(r);
                respond = respond_;
            }
            // Without a responder every route answers with an empty JSON object.
            if (respond)
                respond(req, res);
            else
                res.set_content("{}", "application/json");
        };
        server_.Post("/v1/responses",
                     [record](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) { record(req, res, &reader); });
        // Multipart bodies are read through httplib's own parser: a second,
        // independent reading of what the client sent.
        server_.Post("/v1/audio/transcriptions",
                     [record, this](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
                         // The first callback opens a new part for each part header and the second
                         // appends content chunks to the latest one, so parts come out in the
                         // order sent.
                         std::vector<httplib::MultipartFormData> parts;
                         reader(
                             [&parts](const httplib::MultipartFormData& part) {
                                 parts.push_back(part);
                                 return true;
                             },
                             [&parts](const char* data, std::size_t length) {
                                 parts.back().content.append(data, length);
                                 return true;
                             });
                         {
                             std::lock_guard lock(mutex_);
                             // Replaced, not appended: only the latest transcription request's
                             // parts are kept.
                             parts_ = parts;
                         }
                         // No reader is passed, as this one has already been read through the
                         // multipart parser.
                         record(req, res, nullptr);
                     });
        // The pattern is a regular expression, so any model name after the prefix matches.
        server_.Get(R"(/v1/models/.*)",
                    [record](const httplib::Request& req, httplib::Response& res) {
                        record(req, res, nullptr);
                    });
        // The free port chosen here is what baseURL() reports.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the listener runs, so a test's first request does not race it.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Release comes first, so that no handler is left waiting in a stall while the server is
    // stopped and its thread joined.
    ~LocalOpenAI() {
        release();
        server_.stop();
        thread_.join();
    }

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Applies to requests that reach the responder step after this; one already answering keeps
    // the copy it took.
    void respondWith(Responder respond) {
        std::lock_guard lock(mutex_);
        respond_ = std::move(respond);
    }
    // Every route then gets this status and JSON body.
    void respondWith(int status, std::string body) {
        respondWith([status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // Answers as OpenAI does in a dictation: `transcript` for the
    // transcription, `rewritten` for the rewrite. With a `gate`, the
    // transcript waits until the gate is ready.
    void answerDictation(std::string transcript, std::string rewritten,
                         std::shared_future<void> gate = {}) {
        // Captures by value, so the strings stay valid for every later request; the transcription
        // route gets the transcript and every other route, the models route included, gets the
        // completed rewrite.
        respondWith([=](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/v1/audio/transcriptions") {
                // A default shared_future is not valid, so without a gate nothing waits; with one,
                // the server's handler thread blocks, not the test.
                if (gate.valid()) gate.wait();
                response.set_content(R"({"text":")" + transcript +
                                         R"(","usage":{"type":"duration","seconds":3}})",
                                     "application/json");
            } else {
                response.set_content(
                    R"({"status":"completed","output":[{"type":"message","content":[)"
                    R"({"type":"output_text","text":")" +
                        rewritten +
                        R"("}]}],"usage":{"input_tokens":300,"output_tokens":6,)"
                        R"("total_tokens":306}})",
                    "application/json");
            }
        });
    }
    // Holds the reply until release() (or the end of the test).
    void stall() {
        // Nothing sets `released_` back to false, so once release() has run, this and any later
        // stall answer at once.
        respondWith([this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The predicate covers a release() that came before the wait, and spurious wakeups.
            releasedChanged_.wait(lock, [this] { return released_; });
            res.set_content("{}", "application/json");
        });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        releasedChanged_.notify_all();
    }
    bool released() {
        std::lock_guard lock(mutex_);
        return released_;
    }

    // Copies under the lock, so the test reads a snapshot while the server thread keeps appending.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<httplib::MultipartFormData> lastParts() {
        std::lock_guard lock(mutex_);
        return parts_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards `released_`, `respond_`, `received_` and `parts_`, which the server thread and the
    // test share.
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
    Responder respond_;
    std::vector<Received> received_;
    std::vector<httplib::MultipartFormData> parts_;
};

} // namespace kavo::testsupport
