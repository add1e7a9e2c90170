#pragma once

// What the fuzz targets share. A finding stops the run through abort(), so
// libFuzzer reports it like a crash and keeps the input as a crash file.

#include "core/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unicode/utf8.h>

namespace kavo::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void finding(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "\n== fuzz finding: %.*s\n%.*s\n", static_cast<int>(what.size()),
                 what.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Well-formed UTF-8 as ICU reads it, independent of the program's own
// UnicodeText, which the checked code uses itself.
inline bool isWellFormedUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// The one refusal a decoder may give is DecodingError, and its description
// ends up in the dictation side's status line, so it must be readable text.
// Any other exception is a finding.
template <class T> std::optional<T> decodeOrRefuse(std::string_view input) {
    try {
        return decodeJson<T>(input);
    } catch (const DecodingError& e) {
        if (!isWellFormedUtf8(e.what()))
            finding("DecodingError description is not UTF-8", e.what());
        return std::nullopt;
    } catch (const std::exception& e) {
        finding(std::string("decoder threw ") + typeid(e).name() + " instead of DecodingError",
                e.what());
    }
}

// Decodes `input` as T. What decodes must also come back equal after being
// written by its encoder and read again, or a stored file would change (or
// stop loading) on the next save. The value is returned for checks of the
// target's own.
template <class T> std::optional<T> decodeAndRoundTrip(std::string_view input) {
    std::optional<T> value = decodeOrRefuse<T>(input);
    if (!value) return value;
    std::string encoded;
    try {
        encoded = encodeJson(*value);
    } catch (const std::exception& e) {
        finding("a decoded value cannot be encoded", e.what());
    }
    T again;
    try {
        again = decodeJson<T>(encoded);
    } catch (const DecodingError& e) {
        finding("the encoding of a decoded value does not decode",
                std::string(e.what()) + "\n" + encoded);
    }
    if (!(again == *value))
        finding("a decoded value changes when written and read again",
                encoded + "\n" + encodeJson(again));
    return value;
}

} // namespace kavo::fuzz
