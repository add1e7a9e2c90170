// The earlier gesture application's rule list ("actions"), read once on import.

#include "core/ShakeAction.h"
#include "tests/fuzz/FuzzChecks.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavo::fuzz::decodeAndRoundTrip<std::vector<kavo::ShakeAction>>(kavo::fuzz::asText(data, size));
    return 0;
}
