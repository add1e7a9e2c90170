#pragma once

#include <string>

namespace kavo {

// Where a URL points, as libcurl reads it: its scheme in lower case and its
// host name as written (a user name or password before an "@" is not part
// of it; an IPv6 address keeps its brackets).
struct UrlOrigin {
    std::string scheme;
    std::string host;

    // Both empty when `url` is not one libcurl can read.
    static UrlOrigin of(const std::string& url);

    friend bool operator==(const UrlOrigin&, const UrlOrigin&) = default;
};

} // namespace kavo
