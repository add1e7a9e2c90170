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

    friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

} // namespace kavo
