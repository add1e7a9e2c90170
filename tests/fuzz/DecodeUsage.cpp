// The usage ledger, "usage.json".

#include "service/UsageEntry.h"
#include "tests/fuzz/FuzzChecks.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The ledger is a list, so the round trip compares whole vectors element by element, in order.
    kavo::fuzz::decodeAndRoundTrip<std::vector<kavo::UsageEntry>>(kavo::fuzz::asText(data, size));
    return 0;
}
