// OpenAI's reply to a rewrite, and the text taken out of it.

#include "service/RewriteResponse.h"
#include "service/VoiceError.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavo;
    auto response = fuzz::decodeAndRoundTrip<RewriteResponse>(fuzz::asText(data, size));
    if (!response) return 0;
    // A reply without usable text is refused with VoiceError; anything else
    // escapes to libFuzzer.
    try {
        response->completedText();
    } catch (const VoiceError&) {
    }
    return 0;
}
