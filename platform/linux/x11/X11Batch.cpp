#include "platform/linux/x11/X11Batch.h"

#include "platform/linux/x11/X11Connection.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace kavo {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

struct X11Batch::Request {
    // Sequence numbers of the requests sent; 0 for none. A geometry read
    // is two requests: the size, and the position on the root.
    unsigned first = 0;
    unsigned second = 0;
    bool taken = false;
};

X11Batch::X11Batch(X11Connection& connection)
    : connection_(connection) {}

X11Batch::~X11Batch() {
    if (!connection_.isOpen()) return;
    xcb_connection_t* xcb = XGetXCBConnection(connection_.display());
    for (const Request& request : requests_) {
        if (request.taken) continue;
        if (request.first) xcb_discard_reply(xcb, request.first);
        if (request.second) xcb_discard_reply(xcb, request.second);
    }
}

X11Batch::Ticket X11Batch::property(unsigned long window, unsigned long property,
                                    std::uint32_t maxItems) {
    Request request;
    if (connection_.isOpen() && window != 0 && property != 0)
        request.first =
            xcb_get_property(XGetXCBConnection(connection_.display()), 0,
                             static_cast<xcb_window_t>(window), static_cast<xcb_atom_t>(property),
                             XCB_ATOM_ANY, 0, maxItems)
                .sequence;
    requests_.push_back(request);
    return requests_.size() - 1;
}

X11Batch::Ticket X11Batch::geometry(unsigned long window) {
    Request request;
    if (connection_.isOpen() && window != 0) {
        xcb_connection_t* xcb = XGetXCBConnection(connection_.display());
        const auto id = static_cast<xcb_window_t>(window);
        request.first = xcb_get_geometry(xcb, id).sequence;
        request.second =
            xcb_translate_coordinates(
                xcb, id, static_cast<xcb_window_t>(DefaultRootWindow(connection_.display())), 0, 0)
                .sequence;
    }
    requests_.push_back(request);
    return requests_.size() - 1;
}

std::optional<X11Batch::Items> X11Batch::takeProperty(Ticket ticket) {
    Request& request = requests_.at(ticket);
    if (request.taken || !request.first) return std::nullopt;
    request.taken = true;
    xcb_connection_t* xcb = XGetXCBConnection(connection_.display());
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(xcb, xcb_get_property_cookie_t{request.first}, &error));
    std::free(error);
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32) return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return Items{reply->type, std::vector<std::uint32_t>(values, values + count)};
}

std::optional<Rect> X11Batch::takeGeometry(Ticket ticket) {
    Request& request = requests_.at(ticket);
    if (request.taken || !request.first) return std::nullopt;
    request.taken = true;
    xcb_connection_t* xcb = XGetXCBConnection(connection_.display());
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(xcb, xcb_get_geometry_cookie_t{request.first}, &error));
    std::free(error);
    error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(
        xcb, xcb_translate_coordinates_cookie_t{request.second}, &error));
    std::free(error);
    if (!size || !position) return std::nullopt;
    return Rect{{static_cast<double>(position->dst_x), static_cast<double>(position->dst_y)},
                {static_cast<double>(size->width), static_cast<double>(size->height)}};
}

} // namespace kavo
