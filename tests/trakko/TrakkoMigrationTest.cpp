/*
 * Checks TrakkoMigration::importPreferences between two fake defaults domains. A key is copied
 * from `older` only when `newer` has no written value for it, and the value's stored type is kept.
 * A marker key is written last, and the call returns true only on the run that imports. Once the
 * marker exists, later calls write nothing. A default registered in `newer` does not count as a
 * value.
 */
#include "trakko/TrakkoMigration.h"

#include "platform/fake/FakeDefaultsDomain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

TEST(TrakkoMigration, copiesMissingKeysUnchangedOnceAndNeverOverwrites) {
    FakeDefaultsDomain older, newer;
    // Present in both domains: `newer` keeps its own value.
    older.put("glowHex", std::string("112233"));
    older.put("sensitivity", 1.5); // the type is kept as it was written
    older.put("enabled", false);
    older.put("motionSettingsV3", DefaultsData{"{\"x\":1}"});
    // Not copied at all, as the check below shows, so only some keys are imported.
    older.put("somethingElse", true);
    newer.put("glowHex", std::string("ABCDEF"));

    EXPECT_TRUE(TrakkoMigration::importPreferences(older, newer));
    // `writes` records order: the three copied keys, then the marker.
    EXPECT_EQ(newer.writes, (std::vector<std::string>{"motionSettingsV3", "enabled", "sensitivity",
                                                      "importedNolvPreferencesV1"}));
    EXPECT_EQ(newer.value("glowHex"), DefaultsValue(std::string("ABCDEF")));
    EXPECT_EQ(newer.value("sensitivity"), DefaultsValue(1.5));
    EXPECT_EQ(newer.value("enabled"), DefaultsValue(false));
    EXPECT_EQ(newer.value("motionSettingsV3"), DefaultsValue(DefaultsData{"{\"x\":1}"}));
    EXPECT_FALSE(newer.value("somethingElse"));
    EXPECT_EQ(newer.value("importedNolvPreferencesV1"), DefaultsValue(true));

    // Settings the user changes afterwards are not brought back.
    newer.writes.clear();
    older.put("glowEnabled", false);
    newer.put("enabled", true);
    // The marker stops a second import. Neither the new `glowEnabled` nor the changed `enabled` is
    // touched.
    EXPECT_FALSE(TrakkoMigration::importPreferences(older, newer));
    EXPECT_TRUE(newer.writes.empty());
    EXPECT_FALSE(newer.value("glowEnabled"));
}

TEST(TrakkoMigration, aRegisteredDefaultDoesNotCountAsAValue) {
    FakeDefaultsDomain older, newer;
    older.put("glowEnabled", false);
    // The registered true is not a written value, so the older false is copied.
    newer.registerDefaults({{"glowEnabled", true}});
    EXPECT_TRUE(TrakkoMigration::importPreferences(older, newer));
    EXPECT_EQ(newer.boolValue("glowEnabled"), false);
}

} // namespace
} // namespace kavo
