/*
 * Converts between bare application ids and GIO desktop file ids. It opens the installed desktop
 * file for an id through GIO, held by a unique_ptr that unrefs it.
 */
#include "platform/linux/gio/DesktopIds.h"

#include <gio/gdesktopappinfo.h>

namespace kavo {

namespace {

constexpr std::string_view desktopSuffix = ".desktop";

} // namespace

void DesktopAppInfoUnref::operator()(GDesktopAppInfo* app) const {
    g_object_unref(app);
}

std::string bareDesktopId(std::string_view id) {
    // The strict size check keeps the id ".desktop" whole instead of reducing it to an empty
    // string.
    if (id.size() > desktopSuffix.size() && id.ends_with(desktopSuffix))
        id.remove_suffix(desktopSuffix.size());
    return std::string(id);
}

DesktopAppInfoPtr openDesktopApp(std::string_view id) {
    const std::string bare = bareDesktopId(id);
    // The suffix is re-added after stripping, so "a" and "a.desktop" both open "a.desktop".
    if (bare.empty() || bare.find('/') != std::string::npos) return nullptr;
    return DesktopAppInfoPtr(g_desktop_app_info_new((bare + std::string(desktopSuffix)).c_str()));
}

} // namespace kavo
