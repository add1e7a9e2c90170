#include "platform/linux/x11/X11Properties.h"

#include "platform/linux/x11/PropertyText.h"
#include "platform/linux/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <memory>
#include <string_view>

namespace kavo {

namespace {

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};

} // namespace

struct X11Properties::Raw {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

X11Properties::X11Properties(X11Connection& connection)
    : connection_(connection) {}

unsigned long X11Properties::root() const {
    return connection_.isOpen() ? DefaultRootWindow(connection_.display()) : None;
}

unsigned long X11Properties::atom(const char* name) {
    if (auto it = atoms_.find(std::string_view(name)); it != atoms_.end()) return it->second;
    const Atom atom = XInternAtom(connection_.display(), name, True);
    if (atom != None) atoms_.emplace(name, atom);
    return atom;
}

std::optional<X11Properties::Raw> X11Properties::read(unsigned long window, const char* name,
                                                      long maxLongs, long offset) {
    if (!connection_.isOpen() || window == None) return std::nullopt;
    const Atom property = atom(name);
    if (property == None) return std::nullopt;
    Raw raw;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(connection_.display(), window, property, offset, maxLongs, False,
                           AnyPropertyType, &raw.type, &raw.format, &raw.items, &after, &data);
    raw.data.reset(data);
    if (status != Success || raw.type == None || !raw.data) return std::nullopt;
    return raw;
}

std::optional<unsigned long> X11Properties::window(unsigned long window, const char* name) {
    auto raw = read(window, name, 1);
    if (!raw || raw->type != XA_WINDOW || raw->format != 32 || raw->items < 1) return std::nullopt;
    // Xlib hands 32-bit items over as longs.
    const auto value = *reinterpret_cast<const unsigned long*>(raw->data.get());
    if (value == None) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> X11Properties::cardinal(unsigned long window, const char* name) {
    auto raw = read(window, name, 1);
    if (!raw || raw->type != XA_CARDINAL || raw->format != 32 || raw->items < 1)
        return std::nullopt;
    return static_cast<std::uint32_t>(*reinterpret_cast<const unsigned long*>(raw->data.get()));
}

std::optional<std::vector<std::uint32_t>>
X11Properties::cardinals(unsigned long window, const char* name, long offset, long count) {
    auto raw = read(window, name, count, offset);
    if (!raw || raw->type != XA_CARDINAL || raw->format != 32) return std::nullopt;
    const auto* values = reinterpret_cast<const unsigned long*>(raw->data.get());
    std::vector<std::uint32_t> out;
    out.reserve(raw->items);
    for (unsigned long i = 0; i < raw->items; ++i)
        out.push_back(static_cast<std::uint32_t>(values[i]));
    return out;
}

namespace {

std::vector<unsigned long> longItems(const unsigned char* data, unsigned long count) {
    // Xlib hands 32-bit items over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    return std::vector<unsigned long>(values, values + count);
}

} // namespace

std::optional<std::vector<unsigned long>> X11Properties::windows(unsigned long window, const char* name,
                                                                 long maxItems) {
    auto raw = read(window, name, maxItems);
    if (!raw || raw->type != XA_WINDOW || raw->format != 32) return std::nullopt;
    return longItems(raw->data.get(), raw->items);
}

std::optional<std::vector<unsigned long>> X11Properties::atoms(unsigned long window, const char* name,
                                                               long maxItems) {
    auto raw = read(window, name, maxItems);
    if (!raw || raw->type != XA_ATOM || raw->format != 32) return std::nullopt;
    return longItems(raw->data.get(), raw->items);
}

std::optional<std::string> X11Properties::text(unsigned long window, const char* name,
                                               long maxBytes) {
    auto raw = read(window, name, (maxBytes + 3) / 4);
    if (!raw || raw->format != 8) return std::nullopt;
    if (raw->type != XA_STRING && raw->type != atom("UTF8_STRING")) return std::nullopt;
    std::string_view bytes(reinterpret_cast<const char*>(raw->data.get()), raw->items);
    bytes = bytes.substr(0, std::min<std::size_t>(bytes.find('\0'), maxBytes));
    return propertyText(bytes);
}

std::optional<WindowClass> X11Properties::windowClass(unsigned long window) {
    constexpr long maxBytes = 512;
    auto raw = read(window, "WM_CLASS", maxBytes / 4);
    if (!raw || raw->type != XA_STRING || raw->format != 8) return std::nullopt;
    // Two NUL-terminated names, instance first; a cut-off read may lack the
    // second.
    std::string_view bytes(reinterpret_cast<const char*>(raw->data.get()), raw->items);
    const std::size_t end = bytes.find('\0');
    WindowClass windowClass{propertyText(bytes.substr(0, end)), {}};
    if (end != std::string_view::npos) {
        std::string_view rest = bytes.substr(end + 1);
        windowClass.className = propertyText(rest.substr(0, rest.find('\0')));
    }
    return windowClass;
}

} // namespace kavo
