/*
 * Turns an app's GIcon into an AppIcon. A themed icon gives its first name and a file icon gives
 * its local path. A null app, any other icon kind or a missing icon leaves it empty.
 */
#include "platform/linux/gio/AppInfoIcon.h"

#include <gio/gio.h>

namespace kavo {

AppIcon appInfoIcon(GAppInfo* app) {
    AppIcon icon;
    GIcon* gicon = app ? g_app_info_get_icon(app) : nullptr;
    if (!gicon) return icon;
    if (G_IS_THEMED_ICON(gicon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(gicon));
        if (names && names[0]) icon.themeName = names[0];
    } else if (G_IS_FILE_ICON(gicon)) {
        // g_file_get_path returns null for a file with no local path; the icon then stays empty.
        if (char* path = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(gicon)))) {
            icon.file = path;
            g_free(path);
        }
    }
    return icon;
}

} // namespace kavo
