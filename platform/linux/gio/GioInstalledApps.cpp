/*
 * Answers installed-app queries from GIO's desktop files. scan() and idForName() walk the full
 * g_app_info_get_all() list. isInstalled(), app() and appAt() open a single file by id through
 * openDesktopApp(). installedApp() builds each result from the bare id, Name, file path and icon.
 * No state is kept between calls, so each query asks GIO again.
 */
#include "platform/linux/gio/GioInstalledApps.h"

#include "platform/linux/gio/AppInfoIcon.h"
#include "platform/linux/gio/DesktopIds.h"

#include <filesystem>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <string>
#include <utility>
#include <vector>

namespace kavo {

namespace {

std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

// The folders GIO reads desktop files from, in its order of precedence:
// the user's data folder, then the system's ("<dir>/applications/").
std::vector<std::string> applicationFolders() {
    // Trailing slashes are trimmed before the suffix is added, so "/usr/share/" becomes
    // "/usr/share/applications/" and matches the same prefix as "/usr/share".
    auto applications = [](std::string dir) {
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        return dir + "/applications/";
    };
    std::vector<std::string> folders{applications(g_get_user_data_dir())};
    for (const gchar* const* dir = g_get_system_data_dirs(); dir && *dir; ++dir)
        folders.push_back(applications(*dir));
    return folders;
}

InstalledApp installedApp(GDesktopAppInfo* app) {
    GAppInfo* info = G_APP_INFO(app);
    return {bareDesktopId(text(g_app_info_get_id(info))), text(g_app_info_get_name(info)),
            text(g_desktop_app_info_get_filename(app)), appInfoIcon(info)};
}

} // namespace

std::optional<std::string> GioInstalledApps::idForName(std::string_view name) const {
    // GIO lists its apps in no particular order: rank them by the data
    // folder their file lies in, then by id.
    const std::vector<std::string> folders = applicationFolders();
    // A file under none of the folders, or a null file name, matches no prefix and ranks last at
    // folders.size().
    auto rank = [&folders](const char* file) {
        const std::string_view path = file ? file : "";
        std::size_t index = 0;
        while (index < folders.size() && !path.starts_with(folders[index]))
            ++index;
        return index;
    };
    GList* apps = g_app_info_get_all();
    std::optional<std::pair<std::size_t, std::string>> found;
    for (GList* item = apps; item; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data)) continue;
        GAppInfo* app = G_APP_INFO(item->data);
        const char* appName = g_app_info_get_name(app);
        const char* id = g_app_info_get_id(app);
        // Names must match exactly, case included, and the app must be shown in menus.
        if (!appName || !id || name != appName || !g_app_info_should_show(app)) continue;
        std::pair<std::size_t, std::string> candidate{
            rank(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app))), bareDesktopId(id)};
        // Pairs compare by rank first, then by id. With folders {user, /usr/share}, a match in the
        // user folder beats one in /usr/share, and two matches in one folder go to the smaller id.
        if (!found || candidate < *found) found = std::move(candidate);
    }
    // g_app_info_get_all returns new references, released together with the list.
    g_list_free_full(apps, g_object_unref);
    if (!found) return std::nullopt;
    return found->second;
}

bool GioInstalledApps::isInstalled(std::string_view id) const {
    return openDesktopApp(id) != nullptr;
}

std::optional<InstalledApp> GioInstalledApps::app(std::string_view id) const {
    const DesktopAppInfoPtr app = openDesktopApp(id);
    if (!app) return std::nullopt;
    return installedApp(app.get());
}

std::optional<InstalledApp> GioInstalledApps::appAt(std::string_view path) const {
    if (path.empty()) return std::nullopt;
    const std::string file(path);
    // GIO parses the file at the given path wherever it lies. Its id is then opened again to see
    // which file that id actually installs.
    const DesktopAppInfoPtr chosen(g_desktop_app_info_new_from_filename(file.c_str()));
    if (!chosen) return std::nullopt;
    const char* id = g_app_info_get_id(G_APP_INFO(chosen.get()));
    if (!id) return std::nullopt;
    const DesktopAppInfoPtr installed = openDesktopApp(id);
    if (!installed) return std::nullopt;
    const char* installedFile = g_desktop_app_info_get_filename(installed.get());
    // The same file, whichever way its path was spelt (a symlinked data
    // folder, "//" or "/./" in the path the user picked).
    std::error_code error;
    // equivalent() fails on a path that no longer exists. The error_code overload then returns
    // false instead of throwing, so the file is refused.
    if (!installedFile || !std::filesystem::equivalent(file, installedFile, error))
        return std::nullopt;
    return installedApp(installed.get());
}

std::optional<std::string> GioInstalledApps::defaultHandler(std::string_view mimeType) const {
    if (mimeType.empty()) return std::nullopt;
    // FALSE accepts a default handler whether or not it supports URIs.
    GAppInfo* app = g_app_info_get_default_for_type(std::string(mimeType).c_str(), FALSE);
    if (!app) return std::nullopt;
    std::optional<std::string> id;
    // A handler that is not a desktop file, has no id or runs in a terminal yields no id. Its
    // reference is still released below.
    if (G_IS_DESKTOP_APP_INFO(app) && g_app_info_get_id(app) &&
        !g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(app), G_KEY_FILE_DESKTOP_KEY_TERMINAL))
        id = bareDesktopId(g_app_info_get_id(app));
    g_object_unref(app);
    return id;
}

std::vector<InstalledApp> GioInstalledApps::scan() const {
    std::vector<InstalledApp> found;
    GList* apps = g_app_info_get_all();
    for (GList* item = apps; item; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data)) continue;
        GAppInfo* app = G_APP_INFO(item->data);
        // Apps without an id, or hidden from this desktop's menus, are left out of the scan.
        if (!g_app_info_get_id(app) || !g_app_info_should_show(app)) continue;
        found.push_back(installedApp(G_DESKTOP_APP_INFO(item->data)));
    }
    g_list_free_full(apps, g_object_unref);
    return found;
}

} // namespace kavo
