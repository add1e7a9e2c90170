#pragma once

#include <string>

namespace kavo {

// The usage page's two figures for the current month.
struct UsageSummary {
    std::string estimate;     // "$0.0123"
    std::string estimateNote; // the same in kroner at the user's rate
    std::string tokens;       // "1.234 tokens"
    std::string tokensNote;   // how many calls came without a token report

    friend bool operator==(const UsageSummary&, const UsageSummary&) = default;
};

} // namespace kavo
