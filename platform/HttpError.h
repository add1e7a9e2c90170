#pragma once

#include <stdexcept>
#include <string>

namespace kavo {

// A request that got no reply: the transport's own failure, carrying the
// transport's own description (shown to the user as it is).
class HttpError : public std::runtime_error {
public:
    enum class Kind {
        timedOut,      // no progress within the idle time-out, or over the total time
        cannotConnect, // name lookup or connection failed
        other,         // TLS, protocol, local failures, a body over the request's limit
    };

    HttpError(Kind kind, const std::string& description)
        : std::runtime_error(description)
        , kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace kavo
