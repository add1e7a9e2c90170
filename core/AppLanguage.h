#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// The language of the gesture feature's texts: English when the user's first
// preferred language is English, Danish otherwise. Decided once per process.
class AppLanguage {
public:
    enum Value : std::uint8_t { danish, english };

    constexpr AppLanguage(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "da" or "en".
    std::string_view rawValue() const;
    // Of a Danish and an English text, the one in this language.
    std::string pick(std::string_view danish, std::string_view english) const {
        return std::string(value_ == Value::english ? english : danish);
    }
    // Exactly "da" or "en"; anything else gives none.
    static std::optional<AppLanguage> fromRawValue(std::string_view raw);

    // Pure: english when the first entry's first piece (split at "-" and
    // "_", empty pieces dropped, case ignored) is exactly "en"; danish for
    // anything else and for an empty list.
    static AppLanguage select(const std::vector<std::string>& preferredLanguages);

    // select() of the user's preferred languages, computed on first use and
    // kept for the life of the process.
    static AppLanguage current();

    // The user's preferred languages, most preferred first: the entries of
    // LANGUAGE (colon-separated), then the first of LC_ALL, LC_MESSAGES and
    // LANG that is set. Codeset and modifier are stripped ("da_DK.UTF-8"
    // -> "da_DK"); "C" and "POSIX" name no language and are left out.
    static std::vector<std::string> preferredLanguages();

private:
    Value value_;
};

// The English text when the interface language is English, else the Danish.
std::string L(std::string_view danish, std::string_view english);

} // namespace kavo
