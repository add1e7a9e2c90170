#include "service/TextSearch.h"

#include <stdexcept>
#include <string>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>

namespace kavo {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    // Bytes that are not UTF-8 become U+FFFD.
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

const char* userLocale() {
    const icu::Locale& user = icu::Locale::getDefault();
    if (std::string_view(user.getVariant()) == "POSIX" ||
        std::string_view(user.getLanguage()).empty())
        return "";
    return user.getName();
}

} // namespace

TextSearch::TextSearch(std::string_view pattern)
    : pattern_(pattern) {
    make(userLocale());
}

TextSearch::TextSearch(std::string_view pattern, const char* locale)
    : pattern_(pattern) {
    make(locale);
}

TextSearch::~TextSearch() = default;

void TextSearch::make(const char* locale) {
    if (pattern_.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(locale), status));
    auto* ruleBased = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (U_FAILURE(status) || !ruleBased)
        throw std::runtime_error(std::string("ICU collator unavailable: ") + u_errorName(status));
    collator.release();
    collator_.reset(ruleBased);
    // Secondary strength: accents count, letter case does not.
    collator_->setStrength(icu::Collator::SECONDARY);
    // The text is set for each question; the search needs one to start with.
    search_ = std::make_unique<icu::StringSearch>(unicode(pattern_), icu::UnicodeString(u" "),
                                                  collator_.get(), nullptr, status);
    // A search text that the collator ignores entirely (only joiners or
    // other invisible characters) cannot be searched by it; such a text is
    // then looked for byte for byte.
    if (U_FAILURE(status)) search_.reset();
}

bool TextSearch::foundIn(std::string_view text) const {
    if (pattern_.empty()) return true;
    if (text.empty()) return false;
    if (!search_) return text.find(pattern_) != std::string_view::npos;
    UErrorCode status = U_ZERO_ERROR;
    search_->setText(unicode(text), status);
    if (U_FAILURE(status)) return text.find(pattern_) != std::string_view::npos;
    const int32_t at = search_->first(status);
    if (U_FAILURE(status)) return text.find(pattern_) != std::string_view::npos;
    return at != USEARCH_DONE;
}

} // namespace kavo
