// OpenAI's reply to a transcription; its usage block goes into the ledger
// as received, hence the round trip.

#include "service/TranscriptionResponse.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavo::fuzz::decodeAndRoundTrip<kavo::TranscriptionResponse>(kavo::fuzz::asText(data, size));
    return 0;
}
