/*
 * Parses a URL with libcurl's URL API and reads back its scheme and host, lowering the scheme's
 * ASCII letters. Any failure to parse, or a URL lacking either part, gives an origin with both
 * fields empty. The parsed handle sits in a unique_ptr, so every early return frees it.
 */
#include "platform/linux/curl/UrlOrigin.h"

#include <curl/curl.h>
#include <memory>

namespace kavo {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// One part of a parsed URL; empty when it has none.
std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string result(text);
    curl_free(text);
    return result;
}

} // namespace

UrlOrigin UrlOrigin::of(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    UrlOrigin origin{part(parsed.get(), CURLUPART_SCHEME), part(parsed.get(), CURLUPART_HOST)};
    // Only ASCII A to Z are lowered, so "HTTPS" becomes "https" while other bytes pass through
    // unchanged.
    for (char& c : origin.scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (origin.scheme.empty() || origin.host.empty()) return {};
    return origin;
}

} // namespace kavo
