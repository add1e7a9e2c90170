#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpSessionTimeouts.h"

namespace kavo {

// HttpClient over libcurl. Each request gets its own easy handle, so calls
// from several threads never share state. No cookie engine, no cache, TLS
// peers and host names are verified.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpSessionTimeouts timeouts = {});

    HttpResponse send(const HttpRequest& request) override;

    const HttpSessionTimeouts& timeouts() const { return timeouts_; }

private:
    HttpSessionTimeouts timeouts_;
};

} // namespace kavo
