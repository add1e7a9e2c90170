#pragma once

#include "core/AppLanguage.h"
#include "core/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// The release described by the update site's "updates.json".
struct AppRelease {
    std::string version{}; // three dot-separated numbers
    std::int64_t build = 0;
    std::int64_t minimumMacOS = 0; // lowest system major version; the file keeps this key
    std::string notes{};           // Danish
    std::optional<std::string> notesEnglish{};

    // A sane release: a three-number version, a positive build, a minimum
    // system version of at least 13 and notes of at most 2,000 characters,
    // counted by `characterCount` (user-perceived characters: callers pass
    // the Unicode library's count of grapheme clusters, which the core
    // carries none of).
    bool isValid(std::size_t (*characterCount)(std::string_view)) const;
    // This release orders after `version` (runs of digits compared by
    // value, so 1.10.0 follows 1.9.2), or has the same version and a larger
    // build than `build`.
    bool isNewer(std::string_view version, std::int64_t build) const;
    // The English notes when the language is English and they exist, else the Danish.
    const std::string& localizedNotes(AppLanguage language) const;
    const std::string& localizedNotes() const;

    friend bool operator==(const AppRelease&, const AppRelease&) = default;
};

// Orders two version strings the way a person reads them: runs of ASCII
// digits compare by value, every other byte by itself. Negative, zero or
// positive like strcmp.
int compareNumerically(std::string_view a, std::string_view b);

void to_json(Json& j, const AppRelease& release);
void from_json(const ParsedJson& j, AppRelease& release);

} // namespace kavo
