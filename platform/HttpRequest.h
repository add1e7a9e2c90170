#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kavo {

// One HTTP request, as handed to an HttpClient.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order; the transport adds only its own (Host,
    // Content-Length, Accept, Accept-Encoding, and a form Content-Type for a
    // body sent without one). A name or value holding CR, LF or NUL is
    // refused with HttpError before anything is sent.
    std::vector<std::pair<std::string, std::string>> headers;
    // Raw bytes; sent when not empty (or whenever the method is not GET).
    std::string body;
    // Idle time-out: the request fails when no byte moves for this long.
    double timeout = 60;
    // Off: a 3xx reply is returned as it is.
    bool followRedirects = false;
    // Most redirects followed before the request fails.
    long maxRedirects = 16;
    // Speak https only: a plain http URL fails at once, and a redirect to
    // one fails without anything being sent there.
    bool httpsOnly = false;
    // Most bytes a 2xx reply's body may have, counted after content
    // encodings are undone (a few KiB of gzip can inflate to gigabytes). A
    // longer body fails the request with HttpError as soon as it passes the
    // limit, and never takes much more memory than the limit. A reply with
    // any other status is read only as far as a short error text needs (a
    // few KiB, never more than this limit), and its body comes back cut
    // short there.
    std::size_t bodyLimit = 8 * 1'048'576;

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

} // namespace kavo
