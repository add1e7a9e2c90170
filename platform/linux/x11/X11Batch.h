#pragma once

#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavo {

class X11Connection;

// Reads sent to the X server together and answered together: a batch costs
// one round trip however many reads it holds, where Xlib waits for each
// reply in turn. Meant for the query connection, main thread only.
//
// Queue the reads, then take their replies, each at most once and in any
// order; the first take waits for the replies. A read about a window that
// went away meanwhile comes back empty, without an X error reaching anyone.
// Replies not taken are dropped with the batch.
class X11Batch {
public:
    using Ticket = std::size_t;

    // The items of a property of 32-bit format, and its type.
    struct Items {
        unsigned long type = 0;
        std::vector<std::uint32_t> values;
    };

    explicit X11Batch(X11Connection& connection);
    ~X11Batch();
    X11Batch(const X11Batch&) = delete;
    X11Batch& operator=(const X11Batch&) = delete;

    // Up to `maxItems` items of a 32-bit property; `property` 0 (an atom no
    // client has named) reads as missing without asking the server.
    Ticket property(unsigned long window, unsigned long property, std::uint32_t maxItems);
    // The window's inside (without its border) in root coordinates.
    Ticket geometry(unsigned long window);

    // None when the property is missing, of another format, or the window
    // is gone.
    std::optional<Items> takeProperty(Ticket ticket);
    std::optional<Rect> takeGeometry(Ticket ticket);

private:
    struct Request;
    X11Connection& connection_;
    std::vector<Request> requests_;
};

} // namespace kavo
