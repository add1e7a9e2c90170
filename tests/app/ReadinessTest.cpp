/*
 * Checks Readiness::of, which turns a Facts record into a Danish status line and a tone by taking
 * the first rule that holds. The order the rows pin down is recording, processing, paused
 * dictation, missing key, microphone, accessibility, shortcut, and last the two ready lines that
 * differ by gestures. A default Facts is the ready case, so each row names only the fields it
 * breaks.
 */
#include "app/Readiness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

using Tone = Readiness::Tone;
using Facts = Readiness::Facts;

// Each row breaks the rules above its own with as little as possible, so a
// rule tried out of order shows up as the wrong line.
TEST(ReadinessTest, TheFirstRuleThatHoldsWins) {
    struct Case {
        const char* name;
        Facts facts;
        Readiness expected;
    };
    // Facts{} yields 'Voice klar · Redar aktiv', so every default is the ready value and a row
    // differs from it only in the fields it sets.
    const Facts ready{};
    // Rows run from the highest rule down: recording and processing win even over a pause or a
    // missing key, and a pause hides every missing permission.
    const std::vector<Case> cases = {
        {"recording, even paused and without anything",
         {.recording = true,
          .dictationEnabled = false,
          .hasKey = false,
          .microphoneGranted = false},
         {"Lytter …", Tone::pink}},
        {"processing beats a removed key",
         {.processing = true, .hasKey = false},
         {"Behandler din tekst …", Tone::pink}},
        {"paused with gestures on",
         {.dictationEnabled = false},
         {"Redar aktiv · Voice på pause", Tone::green}},
        {"paused with gestures off",
         {.dictationEnabled = false, .gesturesEnabled = false},
         {"Voice og Redar på pause", Tone::secondary}},
        {"paused hides every missing permission",
         {.dictationEnabled = false,
          .hasKey = false,
          .microphoneGranted = false,
          .accessibilityGranted = false,
          .shortcutReady = false},
         {"Redar aktiv · Voice på pause", Tone::green}},
        {"no key before the microphone",
         {.hasKey = false, .microphoneGranted = false, .accessibilityGranted = false},
         {"Tilføj din API-nøgle", Tone::orange}},
        {"microphone before accessibility",
         {.microphoneGranted = false, .accessibilityGranted = false, .shortcutReady = false},
         {"Giv adgang til mikrofonen", Tone::orange}},
        {"accessibility before the shortcut",
         {.accessibilityGranted = false, .shortcutReady = false},
         {"Giv adgang til genveje og indsættelse", Tone::orange}},
        {"shortcut not installed",
         {.shortcutReady = false},
         {"Dikteringsgenvejen er ikke aktiv", Tone::orange}},
        {"all ready, gestures on", ready, {"Voice klar · Redar aktiv", Tone::green}},
        {"all ready, gestures off",
         {.gesturesEnabled = false},
         {"Voice klar · mus på pause", Tone::green}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Readiness::of(c.facts), c.expected) << c.name;
}

} // namespace
} // namespace kavo
