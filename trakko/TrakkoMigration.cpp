/*
 * Copies the earlier application's settings into the new domain once, guarded by a marker key, and
 * never replaces a value the new domain already has.
 */
#include "trakko/TrakkoMigration.h"

#include <string>

namespace kavo::TrakkoMigration {

bool importPreferences(DefaultsDomain& older, DefaultsDomain& newer) {
    const std::string marker(importedKey);
    if (newer.boolValue(marker).value_or(false)) return false;
    for (std::string_view name : importedKeys) {
        const std::string key(name);
        if (newer.value(key)) continue;
        if (auto earlier = older.value(key)) newer.set(key, std::move(*earlier));
    }
    newer.set(marker, true);
    return true;
}

} // namespace kavo::TrakkoMigration
