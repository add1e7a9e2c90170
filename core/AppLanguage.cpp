/*
 * Works out the interface language from the environment. preferredLanguages() gathers the entries
 * of LANGUAGE and then the locale in force, select() looks only at the first entry, and current()
 * caches that choice for the process, which is what L() and pick() read.
 */
#include "core/AppLanguage.h"

#include <cctype>
#include <cstdlib>

namespace kavo {

std::string_view AppLanguage::rawValue() const { return value_ == english ? "en" : "da"; }

std::optional<AppLanguage> AppLanguage::fromRawValue(std::string_view raw) {
    if (raw == "da") return AppLanguage(danish);
    if (raw == "en") return AppLanguage(english);
    return std::nullopt;
}

AppLanguage AppLanguage::select(const std::vector<std::string>& preferredLanguages) {
    if (preferredLanguages.empty()) return danish;
    std::string first;
    // Takes the first non-empty piece, lowercased. For example "EN_us" gives "en" (English),
    // "-en-GB" skips the leading dash and gives "en", and "eng" or "de" give Danish.
    for (char c : preferredLanguages.front()) {
        if (c == '-' || c == '_') {
            if (!first.empty()) break;
            continue; // an empty piece is dropped
        }
        first += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return first == "en" ? english : danish;
}

namespace {

std::string stripCodesetAndModifier(std::string_view locale) {
    return std::string(locale.substr(0, locale.find_first_of(".@")));
}

void appendLanguage(std::vector<std::string>& list, std::string_view locale) {
    auto tag = stripCodesetAndModifier(locale);
    if (!tag.empty() && tag != "C" && tag != "POSIX") list.push_back(std::move(tag));
}

} // namespace

std::vector<std::string> AppLanguage::preferredLanguages() {
    std::vector<std::string> result;
    // An unset or empty LANGUAGE adds nothing. Each colon-separated entry passes through
    // appendLanguage, so empty entries from "::" and "C" entries are dropped.
    if (const char* language = std::getenv("LANGUAGE"); language && *language) {
        std::string_view list(language);
        for (;;) {
            auto colon = list.find(':');
            appendLanguage(result, list.substr(0, colon));
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    // The first of these that is set is the locale in force.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        appendLanguage(result, value);
        break;
    }
    return result;
}

AppLanguage AppLanguage::current() {
    // The function-local static is set once, with thread-safe initialisation, so environment
    // changes after the first call are never seen.
    static const AppLanguage language = select(preferredLanguages());
    return language;
}

std::string L(std::string_view danish, std::string_view english) {
    return AppLanguage::current().pick(danish, english);
}

} // namespace kavo
