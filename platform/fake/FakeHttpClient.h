#pragma once

#include "platform/HttpClient.h"

#include <functional>
#include <mutex>
#include <vector>

namespace kavo {

// An HttpClient that answers from a script and remembers what was sent.
// The responder may throw (an HttpError, say) to stand for a transport
// failure. Without a responder every request gets an empty 200 reply.
class FakeHttpClient final : public HttpClient {
public:
    using Responder = std::function<HttpResponse(const HttpRequest&)>;

    HttpResponse send(const HttpRequest& request) override;

    void respondWith(Responder responder);
    // Shorthand: every request gets this status and body.
    void respondWith(long statusCode, std::string body);

    std::vector<HttpRequest> sent() const;

private:
    mutable std::mutex mutex_;
    Responder responder_;
    std::vector<HttpRequest> sent_;
};

} // namespace kavo
