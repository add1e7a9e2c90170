#pragma once

#include "platform/InstalledApps.h"

#include <memory>
#include <string_view>
#include <unicode/uversion.h>
#include <vector>

U_NAMESPACE_BEGIN
class Collator;
class Locale;
U_NAMESPACE_END

namespace kavo {

// The order in which names are listed to the user, as a file manager lists
// them: by the rules of the user's language, letter case ignored, accents
// counted, digits compared by their value ("App 9" before "App 10").
class NameOrder {
public:
    // The user's locale, as ICU reads it from the environment. The C and
    // POSIX locales, which ICU orders by character code (every capital
    // before every small letter), get the language-neutral order instead.
    NameOrder();
    // A named locale such as "da" or "en_GB".
    explicit NameOrder(const char* locale);
    ~NameOrder();
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;

    // Negative when `a` comes first, zero when the order does not tell the
    // two apart ("alpha" and "Alpha"), positive when `b` comes first.
    int compare(std::string_view a, std::string_view b) const;

    // Sorts by name; names that compare equal keep a fixed order by id, so
    // a list comes out the same whatever order it was in.
    void sort(std::vector<InstalledApp>& apps) const;

private:
    void make(const icu::Locale& locale);

    std::unique_ptr<icu::Collator> collator_;
};

} // namespace kavo
