#include "app/AppLifecycle.h"

#include "app/DashboardHost.h"
#include "dictation/AppStore.h"

namespace kavo {

AppLifecycle::AppLifecycle(AppStore& session, DashboardHost& dashboard)
    : session_(session)
    , dashboard_(dashboard) {}

void AppLifecycle::openDashboard(Page page) {
    // The page first, so a window made now opens on it.
    session_.setPage(page);
    dashboard_.showOrRaise();
    dashboard_.activate();
}

void AppLifecycle::terminate() {
    session_.trakko().shutdown();
    session_.prepareToQuit();
}

} // namespace kavo
