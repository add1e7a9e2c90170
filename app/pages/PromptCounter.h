#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavo {

// The counter under the system-prompt editor. It counts the way the rewrite
// call's limit does: the prompt without white space at either end, in
// user-perceived characters (an emoji with its skin tone or a flag is one),
// so the counter and the refusal always agree.
class PromptCounter {
public:
    static constexpr std::size_t limit = 16'000;

    explicit PromptCounter(std::string_view prompt);

    std::size_t count() const { return count_; }
    bool overLimit() const { return count_ > limit; }
    // "1.805 / 16.000 tegn".
    std::string text() const;

private:
    std::size_t count_ = 0;
};

} // namespace kavo
