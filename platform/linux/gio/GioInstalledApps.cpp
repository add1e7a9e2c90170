#include "platform/linux/gio/GioInstalledApps.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <string>

namespace kavo {

namespace {

constexpr std::string_view desktopSuffix = ".desktop";

std::string_view withoutSuffix(std::string_view id) {
    if (id.size() > desktopSuffix.size() && id.ends_with(desktopSuffix))
        id.remove_suffix(desktopSuffix.size());
    return id;
}

} // namespace

std::optional<std::string> GioInstalledApps::idForName(std::string_view name) const {
    GList* apps = g_app_info_get_all();
    std::optional<std::string> found;
    for (GList* item = apps; item && !found; item = item->next) {
        GAppInfo* app = G_APP_INFO(item->data);
        const char* appName = g_app_info_get_name(app);
        const char* id = g_app_info_get_id(app);
        if (appName && id && name == appName && g_app_info_should_show(app))
            found = std::string(withoutSuffix(id));
    }
    g_list_free_full(apps, g_object_unref);
    return found;
}

bool GioInstalledApps::isInstalled(std::string_view id) const {
    const std::string_view bare = withoutSuffix(id);
    // Desktop file ids are file names (a '/' in one stands for a subfolder as
    // '-'), never paths.
    if (bare.empty() || bare.find('/') != std::string_view::npos) return false;
    const std::string desktopId = std::string(bare) + std::string(desktopSuffix);
    GDesktopAppInfo* app = g_desktop_app_info_new(desktopId.c_str());
    if (!app) return false;
    g_object_unref(app);
    return true;
}

} // namespace kavo
