#pragma once

namespace kavo {

// Time-outs an HttpClient applies to every request it sends, in seconds.
struct HttpSessionTimeouts {
    // Idle time-out for requests of this session; a request's own, shorter
    // time-out wins.
    double request = 90;
    // Longest time one request may take from start to end, however busy.
    double resource = 150;

    friend bool operator==(const HttpSessionTimeouts&, const HttpSessionTimeouts&) = default;
};

} // namespace kavo
