#pragma once

#include "dictation/Page.h"

namespace kavo {

class AppStore;
class DashboardHost;

// How the application brings its dashboard forward and how it ends. The
// popover, the tray menu, Ctrl+, and a second launch all come through
// openDashboard; every way of quitting (the popover's "Afslut", the tray
// menu, a signal, the session ending) runs terminate before the
// process goes. Main thread only.
class AppLifecycle {
public:
    AppLifecycle(AppStore& session, DashboardHost& dashboard);
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Turns the dashboard to `page`, shows or raises it, and activates it.
    void openDashboard(Page page);

    // Shuts the gesture side down, then lets the session cancel a
    // recording, drop the audio of an unfinished dictation as it would have
    // and stop playback. Nothing is saved here: every change was written
    // when it was made.
    void terminate();

private:
    AppStore& session_;
    DashboardHost& dashboard_;
};

} // namespace kavo
