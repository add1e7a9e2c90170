/*
 * Counts the prompt's user-perceived characters once, after trimming white space at both ends, and
 * formats that count against the limit with Danish digit grouping.
 */
#include "app/pages/PromptCounter.h"

#include "service/DanishInteger.h"
#include "service/OpenAIClient.h"
#include "service/UnicodeText.h"

#include <cstdint>

namespace kavo {

static_assert(PromptCounter::limit == OpenAIClient::promptCharacterLimit,
              "the counter announces the limit the rewrite call enforces");

PromptCounter::PromptCounter(std::string_view prompt)
    : count_(UnicodeText::characterCount(UnicodeText::trimmed(prompt))) {}

std::string PromptCounter::text() const {
    return DanishInteger::format(static_cast<std::int64_t>(count_)) + " / " +
           DanishInteger::format(static_cast<std::int64_t>(limit)) + " tegn";
}

} // namespace kavo
