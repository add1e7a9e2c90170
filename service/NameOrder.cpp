/*
 * Wraps one ICU collator, built by make with secondary strength and numeric ordering, which both
 * compare and sort use, so the two agree on order. compare collates the UTF-8 text directly and
 * falls back to code-unit order if ICU reports an error. sort instead computes one binary sort key
 * per app name. It then orders a permutation of indices by those keys, with bundleID breaking
 * ties, and moves the apps into that order.
 */
#include "service/NameOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kavo {

namespace {

using SortKey = std::vector<std::uint8_t>;

icu::UnicodeString unicode(std::string_view text) {
    // Bytes that are not UTF-8 become U+FFFD and sort as such.
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Fills a 64-byte buffer first. getSortKey returns the full length a key needs, so a longer key
// gets a second call with a buffer of exactly that size, and the key is then trimmed to its real
// length.
SortKey sortKey(const icu::Collator& collator, std::string_view name) {
    const icu::UnicodeString text = unicode(name);
    SortKey key(64);
    int32_t length = collator.getSortKey(text, key.data(), static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = collator.getSortKey(text, key.data(), length);
    }
    // A negative length is treated as an empty key rather than passed to resize.
    key.resize(static_cast<std::size_t>(std::max<int32_t>(length, 0)));
    return key;
}

} // namespace

NameOrder::NameOrder() {
    const icu::Locale& user = icu::Locale::getDefault();
    if (std::string_view(user.getVariant()) == "POSIX" ||
        std::string_view(user.getLanguage()).empty())
        make(icu::Locale::getRoot());
    else
        make(user);
}

NameOrder::NameOrder(const char* locale) {
    make(icu::Locale(locale));
}

NameOrder::~NameOrder() = default;

void NameOrder::make(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator_)
        throw std::runtime_error(std::string("ICU collator unavailable: ") + u_errorName(status));
    collator_->setStrength(icu::Collator::SECONDARY);
    collator_->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU numeric collation unavailable: ") +
                                 u_errorName(status));
}

int NameOrder::compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                               icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // On a collation error, falls back to comparing the UTF-16 code units, which still gives a
    // consistent order.
    if (U_FAILURE(status)) return unicode(a).compare(unicode(b));
    return result;
}

void NameOrder::sort(std::vector<InstalledApp>& apps) const {
    // One sort key per name, compared bytewise: far cheaper than collating
    // the same names again at every comparison.
    std::vector<SortKey> keys;
    keys.reserve(apps.size());
    for (const InstalledApp& app : apps)
        keys.push_back(sortKey(*collator_, app.name));
    // Sorting indices keeps each key beside its app without moving the keys. Because order is a
    // permutation, each app is moved out exactly once below.
    std::vector<std::size_t> order(apps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return apps[a].bundleID < apps[b].bundleID;
    });
    std::vector<InstalledApp> sorted;
    sorted.reserve(apps.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(apps[index]));
    apps = std::move(sorted);
}

} // namespace kavo
