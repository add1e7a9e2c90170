/*
 * Lists the desktop files GIO knows and keeps the list in a Cache until a GAppInfoMonitor
 * "changed" signal clears it, so entries() reparses only after a change. The constructor connects
 * the handler with the Cache as its data, and the destructor disconnects it before the Cache is
 * freed. path() and launch() bypass the cache and open the desktop file by id on every call.
 */
#include "platform/linux/gio/GioDesktopApps.h"

#include "platform/linux/gio/DesktopIds.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>

namespace kavo {

namespace {

std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

} // namespace

struct GioDesktopApps::Cache {
    GAppInfoMonitor* monitor = nullptr;
    gulong handler = 0;
    std::optional<std::vector<DesktopEntryFacts>> entries;

    // Dropping the list makes the next entries() call parse every desktop file again.
    static void changed(GAppInfoMonitor*, gpointer data) {
        static_cast<Cache*>(data)->entries.reset();
    }
};

GioDesktopApps::GioDesktopApps()
    : cache_(std::make_unique<Cache>()) {
    // Watching starts with the monitor, before the first read.
    cache_->monitor = g_app_info_monitor_get();
    cache_->handler =
        g_signal_connect(cache_->monitor, "changed", G_CALLBACK(Cache::changed), cache_.get());
}

GioDesktopApps::~GioDesktopApps() {
    // Disconnecting first matters because the handler's data is the Cache, which the unique_ptr
    // frees right after this body.
    g_signal_handler_disconnect(cache_->monitor, cache_->handler);
    g_object_unref(cache_->monitor);
}

std::vector<DesktopEntryFacts> GioDesktopApps::entries() const {
    // The cached list is returned by copy, so no caller holds a reference into storage that
    // changed() may reset.
    if (cache_->entries) return *cache_->entries;
    std::vector<DesktopEntryFacts> out;
    GList* apps = g_app_info_get_all();
    for (GList* item = apps; item; item = item->next) {
        // Only desktop app infos have a file name and WM class to report; any other kind is
        // skipped.
        if (!G_IS_DESKTOP_APP_INFO(item->data)) continue;
        auto* app = G_DESKTOP_APP_INFO(item->data);
        const char* id = g_app_info_get_id(G_APP_INFO(app));
        if (!id) continue;
        out.push_back({bareDesktopId(id), text(g_desktop_app_info_get_filename(app)),
                       text(g_app_info_get_name(G_APP_INFO(app))),
                       text(g_desktop_app_info_get_startup_wm_class(app)),
                       text(g_app_info_get_executable(G_APP_INFO(app)))});
    }
    g_list_free_full(apps, g_object_unref);
    // An empty result is cached too: the optional holds an empty vector rather than nullopt, so
    // nothing is rescanned until a change notice.
    cache_->entries = out;
    return out;
}

std::optional<std::string> GioDesktopApps::path(std::string_view id) const {
    const DesktopAppInfoPtr app = openDesktopApp(id);
    if (!app) return std::nullopt;
    const char* file = g_desktop_app_info_get_filename(app.get());
    if (!file) return std::nullopt;
    return std::string(file);
}

std::optional<WorkspaceError> GioDesktopApps::launch(std::string_view id) const {
    const DesktopAppInfoPtr app = openDesktopApp(id);
    if (!app)
        return WorkspaceError{g_quark_to_string(G_IO_ERROR), G_IO_ERROR_NOT_FOUND,
                              "No startable desktop file " + bareDesktopId(id) + ".desktop"};
    GAppLaunchContext* context = g_app_launch_context_new();
    GError* error = nullptr;
    // Starts the app with no URIs, searching PATH for its program. The four nullptrs leave out the
    // child setup function, the pid callback and their data.
    const gboolean started =
        g_desktop_app_info_launch_uris_as_manager(app.get(), nullptr, context, G_SPAWN_SEARCH_PATH,
                                                  nullptr, nullptr, nullptr, nullptr, &error);
    g_object_unref(context);
    if (started) return std::nullopt;
    // A failure without a GError still becomes an error, with code 0 and a generic message.
    WorkspaceError failure{error ? g_quark_to_string(error->domain) : "g-io-error-quark",
                           error ? error->code : 0,
                           error && error->message ? error->message : "launch failed"};
    if (error) g_error_free(error);
    return failure;
}

} // namespace kavo
