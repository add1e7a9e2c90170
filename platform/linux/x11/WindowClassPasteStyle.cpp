#include "platform/linux/x11/WindowClassPasteStyle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace kavo {

namespace {

// Instance or class names of terminals with a Ctrl+Shift+V paste chord.
// Some programs set only one name to the short one ("gnome-terminal-server"
// is the instance, "Gnome-terminal" the class; wezterm names itself after
// its reverse domain; st's class carries its terminfo name).
constexpr std::array<std::string_view, 19> terminals = {
    "gnome-terminal-server",
    "konsole",
    "xfce4-terminal",
    "tilix",
    "terminator",
    "alacritty",
    "kitty",
    "wezterm",
    "org.wezfurlong.wezterm",
    "lxterminal",
    "mate-terminal",
    "qterminal",
    "terminology",
    "sakura",
    "guake",
    "tilda",
    "st",
    "st-256color",
    "gnome-terminal",
};

constexpr std::array<std::string_view, 3> selectionTerminals = {"xterm", "uxterm", "urxvt"};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

template <std::size_t size>
bool contains(const std::array<std::string_view, size>& table, std::string_view name) {
    return std::ranges::any_of(
        table, [&](std::string_view entry) { return sameIgnoringCase(entry, name); });
}

std::optional<PasteStyle> styleOfName(std::string_view name) {
    if (contains(selectionTerminals, name)) return PasteStyle::selectionTerminal;
    if (contains(terminals, name)) return PasteStyle::terminal;
    return std::nullopt;
}

} // namespace

PasteStyle pasteStyleForWindowClass(const WindowClass& windowClass) {
    // The class name first: "xterm -class kitty" keeps its instance name
    // "xterm" but was set up to behave as the class says.
    if (auto style = styleOfName(windowClass.className)) return *style;
    return styleOfName(windowClass.instance).value_or(PasteStyle::standard);
}

} // namespace kavo
