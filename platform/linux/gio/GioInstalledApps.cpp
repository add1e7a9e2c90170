#include "platform/linux/gio/GioInstalledApps.h"

#include "platform/linux/gio/DesktopIds.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <string>

namespace kavo {

std::optional<std::string> GioInstalledApps::idForName(std::string_view name) const {
    GList* apps = g_app_info_get_all();
    std::optional<std::string> found;
    for (GList* item = apps; item && !found; item = item->next) {
        GAppInfo* app = G_APP_INFO(item->data);
        const char* appName = g_app_info_get_name(app);
        const char* id = g_app_info_get_id(app);
        if (appName && id && name == appName && g_app_info_should_show(app))
            found = bareDesktopId(id);
    }
    g_list_free_full(apps, g_object_unref);
    return found;
}

bool GioInstalledApps::isInstalled(std::string_view id) const {
    return openDesktopApp(id) != nullptr;
}

} // namespace kavo
