#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpSessionTimeouts.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kavo {

// HttpClient over libcurl. Each request gets its own easy handle, so calls
// from several threads never share state. No cookie engine, no cache, TLS
// peers and host names are verified against the system's trust store.
class CurlHttpClient : public HttpClient {
public:
    // What is kept of the body of a reply that is not 2xx: enough for an
    // error text. The transfer stops there, so a long error body is
    // neither held nor downloaded.
    static constexpr std::size_t errorBodyKept = 4096;

    // For tests that stand a local TLS server in for a real host: trust an
    // authority of the test's own, and reach a host name at another
    // address. Peers and host names are still verified, against these.
    // Only a subclass can set them (the constructor that takes them is
    // protected): the program itself always trusts the system's authorities
    // and reaches hosts where their names resolve, and nothing at run time
    // (no option, no environment variable) changes that.
    struct TestOptions {
        // A PEM file of the authorities to trust instead of the system's.
        std::string caFile{};
        // libcurl's CONNECT_TO entries, "host:port:address:port".
        std::vector<std::string> connectTo{};

        friend bool operator==(const TestOptions&, const TestOptions&) = default;
    };

    explicit CurlHttpClient(HttpSessionTimeouts timeouts = {});

    HttpResponse send(const HttpRequest& request) override;

    const HttpSessionTimeouts& timeouts() const { return timeouts_; }
    const TestOptions& testOptions() const { return testOptions_; }

protected:
    CurlHttpClient(HttpSessionTimeouts timeouts, TestOptions options);

private:
    HttpSessionTimeouts timeouts_;
    TestOptions testOptions_;
};

} // namespace kavo
