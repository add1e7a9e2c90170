// The update site's "updates.json".

#include "core/AppRelease.h"
#include "service/UnicodeText.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavo;
    auto release = fuzz::decodeAndRoundTrip<AppRelease>(fuzz::asText(data, size));
    if (!release) return 0;
    // The update check judges every release it reads, then orders its
    // version against the running one; that order must not depend on which
    // side is asked.
    (void)release->isValid(&UnicodeText::characterCount);
    constexpr std::string_view running = "1.10.0";
    if (compareNumerically(release->version, running) !=
        -compareNumerically(running, release->version))
        fuzz::finding("compareNumerically is not antisymmetric", release->version);
    return 0;
}
