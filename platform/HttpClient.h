#pragma once

#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

namespace kavo {

// Sends one HTTP request and waits for the whole reply. Blocking: callers
// run it through MainQueue::background and post the result back. Safe to
// call from several threads at once. Keeps no cookies and no cache.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // The reply, whatever its status. A request that gets no reply throws
    // HttpError with the transport's description.
    virtual HttpResponse send(const HttpRequest& request) = 0;
};

} // namespace kavo
