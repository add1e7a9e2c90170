#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo {

// What this build of the program says about itself; set by the wiring from
// the build settings.
struct AppInfo {
    // Marketing version, three dot-separated numbers.
    std::string version = "0.0.0";
    // Build number; 0 when the build names none.
    std::int64_t build = 0;
    // The host name of the site with the update file and the download
    // page; empty when this build has no update site.
    std::string updateHost{};

    // A build number as written: decimal digits with an optional leading
    // "+" or "-". 0 when `text` is empty, holds anything else or does not
    // fit 64 bits.
    static std::int64_t buildNumber(std::string_view text) {
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        if (text.empty()) return 0;
        // Accumulated downwards: the negative range is one larger.
        std::int64_t value = 0;
        constexpr std::int64_t lowest = INT64_MIN;
        for (char c : text) {
            if (c < '0' || c > '9') return 0;
            const int digit = c - '0';
            if (value < (lowest + digit) / 10) return 0;
            value = value * 10 - digit;
        }
        if (negative) return value;
        return value == lowest ? 0 : -value;
    }

    friend bool operator==(const AppInfo&, const AppInfo&) = default;
};

} // namespace kavo
