#include "platform/linux/gio/GioDesktop.h"

#include <cstdio>
#include <gio/gio.h>
#include <string>

namespace kavo {

namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

} // namespace

// The interface settings, when the schema and its key are installed.
struct GioDesktop::Settings {
    GSettings* settings = nullptr;
    ~Settings() {
        if (settings) g_object_unref(settings);
    }
};

GioDesktop::GioDesktop() {
    // g_settings_new() aborts the process on a schema it does not know, so
    // look it up first: plain X sessions often come without GNOME's schemas.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
    if (!schema) return;
    const bool hasKey = g_settings_schema_has_key(schema, animationsKey);
    g_settings_schema_unref(schema);
    if (!hasKey) return;
    interface_ = std::make_unique<Settings>();
    interface_->settings = g_settings_new(interfaceSchema);
}

GioDesktop::~GioDesktop() = default;

bool GioDesktop::reduceMotion() const {
    return interface_ && !g_settings_get_boolean(interface_->settings, animationsKey);
}

bool GioDesktop::openURL(std::string_view url) {
    const std::string text(url);
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error);
    if (!opened) {
        std::fprintf(stderr, "kavo flow: could not open %s (%s)\n", text.c_str(),
                     error ? error->message : "no handler");
        g_clear_error(&error);
    }
    return opened;
}

bool GioDesktop::openFolder(std::string_view path) {
    // GIO writes the file URI, escapes and all.
    GFile* folder = g_file_new_for_path(std::string(path).c_str());
    gchar* uri = g_file_get_uri(folder);
    const bool opened = openURL(uri);
    g_free(uri);
    g_object_unref(folder);
    return opened;
}

} // namespace kavo
