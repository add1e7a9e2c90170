/*
 * Tests that Gesture and GestureMode encode to JSON as their raw lowercase string and decode only
 * from that exact string. The presets hold the listed thresholds, with the middle one equal to a
 * default-built GestureParameters. Each gesture also needs a non-empty title, hint and symbol.
 */
#include "core/Gesture.h"
#include "core/GestureMode.h"
#include "core/GestureParameters.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

TEST(Gesture, CodesAsItsRawValueAndRefusesOtherStrings) {
    for (Gesture gesture : allGestures) {
        Json coded = gesture;
        EXPECT_EQ(decodeValue<Gesture>(coded), gesture);
    }
    EXPECT_EQ(Json(Gesture::circle), Json("circle"));
    // Matching is case-sensitive: "Circle" is not the raw value "circle" and throws.
    EXPECT_THROW(decodeValue<Gesture>(Json("Circle")), DecodingError);
    EXPECT_THROW(decodeValue<Gesture>(Json("wiggle")), DecodingError);
    // Only strings decode; the integer 2 throws DecodingError.
    EXPECT_THROW(decodeValue<Gesture>(Json(2)), DecodingError);
}

TEST(GestureMode, CodesAsItsRawValueAndRefusesOtherStrings) {
    EXPECT_EQ(Json(GestureMode::extended), Json("extended"));
    EXPECT_EQ(decodeValue<GestureMode>(Json("combined")), GestureMode::combined);
    EXPECT_THROW(decodeValue<GestureMode>(Json("advanced")), DecodingError);
}

TEST(GestureParameters, DefaultPresetIsTheEnginesStartingThresholds) {
    // presets[1] is the default. presets[0] lies above it and presets[2] below it in each of the
    // three thresholds, e.g. 130 > 90 > 60.
    EXPECT_EQ(GestureParameters::presets[1], GestureParameters{});
    EXPECT_EQ(GestureParameters{}, (GestureParameters{90.0, 1.0, 60.0}));
    EXPECT_EQ(GestureParameters::presets[0], (GestureParameters{130.0, 1.4, 80.0}));
    EXPECT_EQ(GestureParameters::presets[2], (GestureParameters{60.0, 0.8, 45.0}));
}

TEST(Gesture, EveryGestureHasTitleHintAndSymbol) {
    for (Gesture gesture : allGestures) {
        EXPECT_FALSE(title(gesture).empty());
        EXPECT_FALSE(hint(gesture).empty());
        EXPECT_FALSE(symbol(gesture).empty());
    }
    EXPECT_EQ(symbol(Gesture::circle), "arrow.clockwise");
}

} // namespace
} // namespace kavo
