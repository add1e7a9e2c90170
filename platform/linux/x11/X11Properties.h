#pragma once

#include "platform/linux/x11/WindowClass.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavo {

class X11Connection;

// Reads window properties that other clients wrote, on a connection that
// carries requests only (the query connection). Every read is bounded: a
// broken or hostile client must not make us copy megabytes, and text comes
// back as well-formed UTF-8 whatever bytes it held. Windows are X ids;
// nothing when the property is missing, of another type, or the window is
// gone (the error is counted by the connection, not fatal).
class X11Properties {
public:
    explicit X11Properties(X11Connection& connection);

    unsigned long root() const;
    // A property of type WINDOW; none when it is missing or None.
    std::optional<unsigned long> window(unsigned long window, const char* name);
    // A property of type CARDINAL.
    std::optional<std::uint32_t> cardinal(unsigned long window, const char* name);
    // `count` items of a CARDINAL list from item `offset` on (fewer where
    // the list ends sooner).
    std::optional<std::vector<std::uint32_t>> cardinals(unsigned long window, const char* name,
                                                        long offset, long count);
    // A text property (STRING or UTF8_STRING) up to its first NUL, cut at
    // `maxBytes`.
    std::optional<std::string> text(unsigned long window, const char* name, long maxBytes = 4096);
    // WM_CLASS.
    std::optional<WindowClass> windowClass(unsigned long window);
    // Up to `maxItems` items of a list of type WINDOW (_NET_CLIENT_LIST).
    std::optional<std::vector<unsigned long>> windows(unsigned long window, const char* name,
                                                      long maxItems = 1024);
    // Up to `maxItems` items of a list of type ATOM (_NET_WM_STATE).
    std::optional<std::vector<unsigned long>> atoms(unsigned long window, const char* name,
                                                    long maxItems = 64);
    // The atom of `name`, or 0 when no client has named it yet (so no
    // property holds it either).
    unsigned long existingAtom(const char* name) { return atom(name); }

private:
    struct Raw;
    // The atom of `name`, or 0 when no client has ever named it (then no
    // window can carry it either; not remembered, as a client may name it
    // later).
    unsigned long atom(const char* name);
    std::optional<Raw> read(unsigned long window, const char* name, long maxLongs, long offset = 0);

    X11Connection& connection_;
    std::map<std::string, unsigned long, std::less<>> atoms_;
};

} // namespace kavo
