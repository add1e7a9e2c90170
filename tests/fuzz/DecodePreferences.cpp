// The dictation settings, "preferences.json".

#include "service/VoiceSettings.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only the shared decode-and-round-trip checks apply here; the settings need no check of their
    // own.
    kavo::fuzz::decodeAndRoundTrip<kavo::VoiceSettings>(kavo::fuzz::asText(data, size));
    return 0;
}
