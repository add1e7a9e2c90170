#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RuleBasedCollator;
class StringSearch;
U_NAMESPACE_END

namespace kavo {

// Finds a piece of text inside other texts the way a person reads them:
// letter case ignored, accents and the letters of the user's language
// counted ("ø" finds "Ø" but "o" does not find "ø"; "cafe" does not find
// "café"). One object per search text; ask it of as many texts as needed.
class TextSearch {
public:
    // The user's locale, as ICU reads it from the environment (the C and
    // POSIX locales get the language-neutral rules).
    explicit TextSearch(std::string_view pattern);
    // A named locale such as "da" or "en_GB".
    TextSearch(std::string_view pattern, const char* locale);
    ~TextSearch();
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    // Does `text` contain the search text? An empty search text is found
    // in every text.
    bool foundIn(std::string_view text) const;

private:
    void make(const char* locale);

    std::string pattern_;
    std::unique_ptr<icu::RuleBasedCollator> collator_;
    std::unique_ptr<icu::StringSearch> search_;
};

} // namespace kavo
