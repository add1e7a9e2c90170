// The gesture settings as stored in the user defaults ("motionSettingsV3").

#include "core/MotionSettings.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavo;
    auto settings = fuzz::decodeAndRoundTrip<MotionSettings>(fuzz::asText(data, size));
    if (!settings) return 0;
    // Loading migrates whatever was stored, and saves the result; the next
    // load migrates it again and must find nothing left to change.
    settings->migrateCombinedShake();
    MotionSettings twice = *settings;
    twice.migrateCombinedShake();
    if (!(twice == *settings))
        fuzz::finding("migrateCombinedShake changes settings it has already migrated",
                      encodeJson(*settings) + "\n" + encodeJson(twice));
    return 0;
}
