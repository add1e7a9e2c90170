// PlainText::clean against the literal ICU patterns it replaces.

#include "service/PlainText.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/service/ReferencePlainText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavo;
    // Some reference patterns backtrack quadratically; beyond this length
    // the run would time the reference rather than compare (scripts/fuzz
    // passes the same limit as -max_len).
    constexpr std::size_t longest = 1024;
    if (size > longest) return 0;
    const std::string_view input = fuzz::asText(data, size);
    const std::string fast = PlainText::clean(input);
    const std::string reference = test::referenceClean(input);
    if (fast != reference)
        fuzz::finding("clean differs from the reference", fast + "\n--- reference:\n" + reference);
    return 0;
}
