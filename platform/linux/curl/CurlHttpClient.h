#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpSessionTimeouts.h"

#include <cstddef>

namespace kavo {

// HttpClient over libcurl. Each request gets its own easy handle, so calls
// from several threads never share state. No cookie engine, no cache, TLS
// peers and host names are verified.
class CurlHttpClient final : public HttpClient {
public:
    // What is kept of the body of a reply that is not 2xx: enough for an
    // error text. The transfer stops there, so a long error body is
    // neither held nor downloaded.
    static constexpr std::size_t errorBodyKept = 4096;

    explicit CurlHttpClient(HttpSessionTimeouts timeouts = {});

    HttpResponse send(const HttpRequest& request) override;

    const HttpSessionTimeouts& timeouts() const { return timeouts_; }

private:
    HttpSessionTimeouts timeouts_;
};

} // namespace kavo
