/*
 * Logs every request under the mutex, then answers it with a copy of the current responder, or
 * with an empty 200 that echoes the request URL when no responder is set.
 */
#include "platform/fake/FakeHttpClient.h"

#include <utility>

namespace kavo {

HttpResponse FakeHttpClient::send(const HttpRequest& request) {
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(request);
        // Copying the responder lets it run outside the lock; the request is already logged even
        // if the responder throws.
        responder = responder_;
    }
    if (!responder) return HttpResponse{200, "", request.url};
    return responder(request);
}

void FakeHttpClient::respondWith(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void FakeHttpClient::respondWith(long statusCode, std::string body) {
    respondWith([statusCode, body = std::move(body)](const HttpRequest& request) {
        return HttpResponse{statusCode, body, request.url};
    });
}

std::vector<HttpRequest> FakeHttpClient::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

} // namespace kavo
