#pragma once

#include <string>

namespace kavo {

// The reply to one HttpRequest.
struct HttpResponse {
    // The final HTTP status code; 0 when the reply carried no HTTP status.
    long statusCode = 0;
    // Raw body bytes (content encodings already undone).
    std::string body;
    // The URL that answered, after any redirects that were followed.
    std::string url;
    // `url` taken apart by the transport, so callers can tell where a reply
    // came from without parsing URLs themselves: the scheme in lower case,
    // and the host name as the URL spells it (compare it ignoring ASCII
    // case; a user name before an "@" is not part of it). Both empty when
    // the URL cannot be read.
    std::string urlScheme{};
    std::string urlHost{};

    friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

} // namespace kavo
