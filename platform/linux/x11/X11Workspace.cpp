#include "platform/linux/x11/X11Workspace.h"

#include "platform/MainQueue.h"
#include "platform/Timer.h"
#include "platform/linux/gio/GioDesktopApps.h"
#include "platform/linux/x11/X11Connections.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace kavo {

namespace {

// Environments are small; a process that grew one past this gives no record.
constexpr std::size_t maxEnvironment = 256 * 1024;

std::string processEnvironment(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string bytes;
    if (!file) return bytes;
    bytes.resize(maxEnvironment);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

std::string hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

bool contains(const std::vector<unsigned long>& list, unsigned long value) {
    return value != 0 && std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

X11Workspace::X11Workspace(X11Connections& connections, MainQueue& queue, GioDesktopApps& apps)
    : connections_(connections)
    , queue_(queue)
    , apps_(apps)
    , properties_(connections.queries)
    , host_(hostName()) {
    if (!connections_.events.isOpen()) return;
    Display* display = connections_.events.display();
    activeAtom_ = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    clientListAtom_ = XInternAtom(display, "_NET_CLIENT_LIST", False);
    connections_.events.selectRootEvents(PropertyChangeMask);
    rootEvents_ = connections_.events.onEvent([this](XEvent& event) {
        if (event.type == PropertyNotify &&
            event.xproperty.window == DefaultRootWindow(event.xproperty.display))
            rootPropertyChanged(event.xproperty.atom);
    });
}

X11Workspace::~X11Workspace() {
    for (Timer& timer : watches_)
        timer.cancel();
}

std::vector<unsigned long> X11Workspace::clients(const char* list) const {
    if (!connections_.queries.isOpen()) return {};
    auto windows = properties_.windows(properties_.root(), list);
    if (!windows) return {};
    std::erase_if(facts_, [&](const auto& entry) { return !contains(*windows, entry.first); });
    return std::move(*windows);
}

WindowAppFacts X11Workspace::facts(unsigned long window) const {
    if (auto it = facts_.find(window); it != facts_.end()) return it->second;
    WindowAppFacts read = readFacts(window);
    // A window that says nothing is gone (or not yet set up): not kept, as
    // its id may soon name another client's window.
    if (read.windowClass || read.gtkApplicationId || read.kdeDesktopFile) facts_[window] = read;
    return read;
}

WindowAppFacts X11Workspace::readFacts(unsigned long window) const {
    WindowAppFacts facts;
    facts.gtkApplicationId = properties_.text(window, "_GTK_APPLICATION_ID", 512);
    facts.kdeDesktopFile = properties_.text(window, "_KDE_NET_WM_DESKTOP_FILE", 1024);
    facts.windowClass = properties_.windowClass(window);
    // Only a process on this machine has its environment here.
    const auto pid = properties_.cardinal(window, "_NET_WM_PID");
    const auto machine = properties_.text(window, "WM_CLIENT_MACHINE", 256);
    if (pid && *pid > 0 && machine && *machine == host_)
        facts.launchedDesktopFile =
            launchedDesktopFile(processEnvironment(*pid), static_cast<long>(*pid));
    return facts;
}

bool X11Workspace::isOrdinary(unsigned long window) const {
    const auto types = properties_.atoms(window, "_NET_WM_WINDOW_TYPE");
    if (types && !types->empty()) {
        if (types->front() != properties_.existingAtom("_NET_WM_WINDOW_TYPE_NORMAL")) return false;
    } else if (properties_.window(window, "WM_TRANSIENT_FOR")) {
        return false;
    }
    const auto state = properties_.atoms(window, "_NET_WM_STATE");
    return !(state && contains(*state, properties_.existingAtom("_NET_WM_STATE_SKIP_TASKBAR")));
}

bool X11Workspace::isHiddenWindow(unsigned long window) const {
    const auto state = properties_.atoms(window, "_NET_WM_STATE");
    return state && contains(*state, properties_.existingAtom("_NET_WM_STATE_HIDDEN"));
}

std::vector<unsigned long>
X11Workspace::windowsAmong(std::string_view bundleID,
                           const std::vector<unsigned long>& windows) const {
    const auto installed = apps_.entries();
    std::vector<unsigned long> out;
    for (const unsigned long window : windows) {
        const auto entry = resolveWindowApp(facts(window), installed);
        if (entry && entry->id == bundleID) out.push_back(window);
    }
    return out;
}

X11Workspace::AppWindows X11Workspace::windowsOf(std::string_view bundleID) const {
    const auto installed = apps_.entries();
    AppWindows out;
    auto windows = clients("_NET_CLIENT_LIST_STACKING");
    if (windows.empty()) windows = clients("_NET_CLIENT_LIST");
    for (const unsigned long window : windows) {
        auto entry = resolveWindowApp(facts(window), installed);
        if (!entry || entry->id != bundleID) continue;
        if (!out.entry) out.entry = std::move(entry);
        out.all.push_back(window);
        if (isOrdinary(window)) out.ordinary.push_back(window);
    }
    if (out.ordinary.empty()) out.ordinary = out.all;
    return out;
}

bool X11Workspace::allHidden(const AppWindows& windows) const {
    return !windows.ordinary.empty() &&
           std::all_of(windows.ordinary.begin(), windows.ordinary.end(),
                       [this](unsigned long window) { return isHiddenWindow(window); });
}

std::optional<RunningApp> X11Workspace::runningApp(std::string_view bundleID) const {
    const AppWindows windows = windowsOf(bundleID);
    if (!windows.entry) return std::nullopt;
    return RunningApp{windows.entry->id, windows.entry->name, windows.entry->path};
}

std::vector<RunningApp> X11Workspace::runningApps() const {
    const auto installed = apps_.entries();
    std::vector<RunningApp> apps;
    for (const unsigned long window : clients("_NET_CLIENT_LIST")) {
        const auto entry = resolveWindowApp(facts(window), installed);
        if (!entry) continue;
        auto app = std::find_if(apps.begin(), apps.end(),
                                [&](const RunningApp& app) { return app.bundleID == entry->id; });
        if (app == apps.end())
            app = apps.insert(apps.end(), RunningApp{entry->id, entry->name, entry->path, false});
        app->regular = app->regular || isOrdinary(window);
    }
    return apps;
}

std::optional<std::string> X11Workspace::frontmostBundleID() const {
    if (!connections_.queries.isOpen()) return std::nullopt;
    const auto active = properties_.window(properties_.root(), "_NET_ACTIVE_WINDOW");
    // Only a managed window counts: the property may still name a window
    // that is gone, whose id a new, not yet managed window may already use.
    if (!active || !contains(clients("_NET_CLIENT_LIST"), *active)) return std::nullopt;
    const auto entry = resolveWindowApp(facts(*active), apps_.entries());
    if (!entry) return std::nullopt;
    return entry->id;
}

Subscription
X11Workspace::onActivation(std::function<void(const std::optional<std::string>&)> handler) {
    if (activated_.empty() && connections_.queries.isOpen())
        lastActive_ = properties_.window(properties_.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    return activated_.add(std::move(handler));
}

void X11Workspace::rootPropertyChanged(unsigned long atom) {
    // X servers hand a departed client's window ids to the next client, so
    // a changed client list may mean an id now names another app's window.
    if (atom == clientListAtom_) facts_.clear();
    if (atom != activeAtom_ || activated_.empty()) return;
    const unsigned long active =
        properties_.window(properties_.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    if (active == lastActive_) return;
    lastActive_ = active;
    activated_.emit(frontmostBundleID());
}

bool X11Workspace::isHidden(const RunningApp& app) const {
    return allHidden(windowsOf(app.bundleID));
}

std::optional<std::string> X11Workspace::urlForBundleID(std::string_view bundleID) const {
    return apps_.path(bundleID);
}

void X11Workspace::requestActive(unsigned long window) const {
    Display* display = connections_.queries.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        2; // from a pager: the window manager obeys without focus-stealing checks
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Workspace::watch(std::function<bool()> check) {
    if (check()) return;
    auto timer = std::make_shared<Timer>();
    const double giveUp = queue_.uptime() + pollLimit;
    *timer =
        queue_.every(pollInterval, lifetime_.guard([this, timer, giveUp, check = std::move(check)] {
            if (check() || queue_.uptime() >= giveUp) timer->cancel();
        }));
    std::erase_if(watches_, [](const Timer& watch) { return !watch.isActive(); });
    watches_.push_back(*timer);
}

void X11Workspace::activate(const RunningApp& app, std::function<void(bool)> completion) {
    const AppWindows windows = windowsOf(app.bundleID);
    if (windows.ordinary.empty()) {
        queue_.post(lifetime_.guard([completion = std::move(completion)] {
            if (completion) completion(false);
        }));
        return;
    }
    // Minimised windows come back bottom-up, so the stacking stays; the
    // top-most ordinary window gets the focus last.
    for (const unsigned long window : windows.ordinary)
        if (isHiddenWindow(window) && window != windows.ordinary.back()) requestActive(window);
    requestActive(windows.ordinary.back());
    XFlush(connections_.queries.display());
    queue_.post(
        lifetime_.guard([this, bundleID = app.bundleID, completion = std::move(completion)] {
            watch([this, bundleID, completion] {
                const AppWindows now = windowsOf(bundleID);
                if (now.all.empty()) {
                    if (completion) completion(false);
                    return true;
                }
                const auto active = properties_.window(properties_.root(), "_NET_ACTIVE_WINDOW");
                if (!active || !contains(now.all, *active) || isHiddenWindow(*active)) return false;
                if (completion) completion(true);
                return true;
            });
        }));
}

void X11Workspace::hide(const RunningApp& app, std::function<void(bool)> completion) {
    const AppWindows windows = windowsOf(app.bundleID);
    Display* display = connections_.queries.display();
    for (const unsigned long window : windows.ordinary)
        XIconifyWindow(display, window, DefaultScreen(display));
    if (display) XFlush(display);
    queue_.post(
        lifetime_.guard([this, bundleID = app.bundleID, completion = std::move(completion)] {
            watch([this, bundleID, completion] {
                const AppWindows now = windowsOf(bundleID);
                if (now.all.empty() || allHidden(now)) {
                    if (completion) completion(!now.all.empty());
                    return true;
                }
                return false;
            });
        }));
}

void X11Workspace::launch(
    std::string_view bundleID,
    std::function<void(std::optional<RunningApp>, std::optional<WorkspaceError>)> completion) {
    auto error = apps_.launch(bundleID);
    queue_.post(lifetime_.guard([this, id = std::string(bundleID), error = std::move(error),
                                 completion = std::move(completion)] {
        if (error) {
            if (completion) completion(std::nullopt, error);
            return;
        }
        watch([this, id, completion] {
            auto app = runningApp(id);
            if (!app) return false;
            if (completion) completion(std::move(app), std::nullopt);
            return true;
        });
    }));
}

} // namespace kavo
