/*
 * Returns the first line that applies, in a fixed order: recording, processing, the voice pause
 * (its colour set by whether gestures run), then key, microphone, accessibility and shortcut, each
 * orange. The result is green only when every check passes; for example, all facts true gives the
 * ready line with gestures active.
 */
#include "app/Readiness.h"

namespace kavo {

Readiness Readiness::of(const Facts& facts) {
    if (facts.recording) return {"Lytter …", Tone::pink};
    if (facts.processing) return {"Behandler din tekst …", Tone::pink};
    if (!facts.dictationEnabled)
        return facts.gesturesEnabled ? Readiness{"Redar aktiv · Voice på pause", Tone::green}
                                     : Readiness{"Voice og Redar på pause", Tone::secondary};
    if (!facts.hasKey) return {"Tilføj din API-nøgle", Tone::orange};
    if (!facts.microphoneGranted) return {"Giv adgang til mikrofonen", Tone::orange};
    if (!facts.accessibilityGranted) return {"Giv adgang til genveje og indsættelse", Tone::orange};
    if (!facts.shortcutReady) return {"Dikteringsgenvejen er ikke aktiv", Tone::orange};
    return facts.gesturesEnabled ? Readiness{"Voice klar · Redar aktiv", Tone::green}
                                 : Readiness{"Voice klar · mus på pause", Tone::green};
}

} // namespace kavo
