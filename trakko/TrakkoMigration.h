#pragma once

#include "platform/DefaultsDomain.h"

#include <array>
#include <string_view>

namespace kavo {

// Brings the settings of the earlier gesture application over once.
namespace TrakkoMigration {

// Marks the import as done in the new domain.
inline constexpr std::string_view importedKey = "importedNolvPreferencesV1";

// The keys taken over, in the order they are copied.
inline constexpr std::array<std::string_view, 10> importedKeys{
    "initialized", "motionSettingsV3",    "actions",     "aiSettingsV2", "enabled",
    "sensitivity", "moveToPointerScreen", "glowEnabled", "glowHex",      "ignoredBundleIDs"};

// Copies each of importedKeys that `newer` has no value for and `older`
// has, unchanged; nothing in `newer` is overwritten. Returns false without
// touching anything when the import was done before, else marks it done
// and returns true.
bool importPreferences(DefaultsDomain& older, DefaultsDomain& newer);

} // namespace TrakkoMigration

} // namespace kavo
