#include "platform/linux/x11/WindowAppResolver.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace kavo {

namespace {

constexpr std::string_view desktopSuffix = ".desktop";

char lowered(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

std::string_view withoutSuffix(std::string_view id) {
    if (id.size() > desktopSuffix.size() && id.ends_with(desktopSuffix))
        id.remove_suffix(desktopSuffix.size());
    return id;
}

std::string_view baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view lastDottedSegment(std::string_view id) {
    const auto dot = id.rfind('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

using Entries = std::vector<DesktopEntryFacts>;

std::optional<DesktopEntryFacts>
first(const Entries& installed, const std::function<bool(const DesktopEntryFacts&)>& matches) {
    const auto it = std::find_if(installed.begin(), installed.end(), matches);
    if (it == installed.end()) return std::nullopt;
    return *it;
}

// A desktop id ("org.kde.dolphin", with or without ".desktop") or the path
// of a desktop file. A path must be an installed file itself: a copy with
// the same name elsewhere is another application.
std::optional<DesktopEntryFacts> named(const Entries& installed, std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value.find('/') != std::string_view::npos)
        return first(installed, [&](const DesktopEntryFacts& e) { return e.path == value; });
    const std::string_view id = withoutSuffix(value);
    return first(installed, [&](const DesktopEntryFacts& e) { return e.id == id; });
}

std::optional<DesktopEntryFacts> exactly(const Entries& installed, std::string_view name,
                                         std::string_view (*field)(const DesktopEntryFacts&)) {
    if (name.empty()) return std::nullopt;
    return first(installed, [&](const DesktopEntryFacts& e) { return field(e) == name; });
}

std::optional<DesktopEntryFacts> byClassName(const Entries& installed, std::string_view name,
                                             std::string_view (*field)(const DesktopEntryFacts&)) {
    if (name.empty()) return std::nullopt;
    return first(installed, [&](const DesktopEntryFacts& e) {
        const std::string_view value = field(e);
        return !value.empty() && equalIgnoringCase(value, name);
    });
}

} // namespace

std::optional<std::string> launchedDesktopFile(std::string_view environment, long pid) {
    std::optional<std::string_view> file, launchedPid;
    while (!environment.empty()) {
        const auto end = environment.find('\0');
        const std::string_view variable = environment.substr(0, end);
        environment =
            end == std::string_view::npos ? std::string_view() : environment.substr(end + 1);
        constexpr std::string_view fileKey = "GIO_LAUNCHED_DESKTOP_FILE=";
        constexpr std::string_view pidKey = "GIO_LAUNCHED_DESKTOP_FILE_PID=";
        if (variable.starts_with(fileKey))
            file = variable.substr(fileKey.size());
        else if (variable.starts_with(pidKey))
            launchedPid = variable.substr(pidKey.size());
    }
    if (!file || file->empty() || !launchedPid || pid <= 0 || *launchedPid != std::to_string(pid))
        return std::nullopt;
    return std::string(*file);
}

std::optional<DesktopEntryFacts> resolveWindowApp(const WindowAppFacts& window,
                                                  const Entries& installed) {
    for (const auto* clue :
         {&window.gtkApplicationId, &window.kdeDesktopFile, &window.launchedDesktopFile}) {
        if (!*clue) continue;
        if (auto found = named(installed, **clue)) return found;
    }
    if (!window.windowClass) return std::nullopt;
    const std::string_view instance = window.windowClass->instance;
    const std::string_view className = window.windowClass->className;

    using Field = std::string_view (*)(const DesktopEntryFacts&);
    const Field startupClass = [](const DesktopEntryFacts& e) -> std::string_view {
        return e.startupWMClass;
    };
    const Field id = [](const DesktopEntryFacts& e) -> std::string_view { return e.id; };
    const Field idTail = [](const DesktopEntryFacts& e) { return lastDottedSegment(e.id); };
    const Field name = [](const DesktopEntryFacts& e) -> std::string_view { return e.name; };
    const Field program = [](const DesktopEntryFacts& e) { return baseName(e.program); };

    // StartupWMClass is written for one exact WM_CLASS; only when neither
    // name matches it exactly does case stop counting, and then the class
    // name goes first: a program's instance name ("xterm") would otherwise
    // take the app of its default class ("XTerm") from one started with a
    // class of its own ("xterm -class Notes").
    if (auto found = exactly(installed, instance, startupClass)) return found;
    if (auto found = exactly(installed, className, startupClass)) return found;

    struct Step {
        Field field;
        std::string_view value;
    };
    const Step steps[] = {
        {startupClass, className}, {startupClass, instance}, {id, instance},
        {id, className},           {idTail, instance},       {idTail, className},
        {name, instance},          {name, className},        {program, instance},
    };
    for (const Step& step : steps)
        if (auto found = byClassName(installed, step.value, step.field)) return found;
    return std::nullopt;
}

} // namespace kavo
