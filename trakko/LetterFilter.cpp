#include "trakko/LetterFilter.h"

namespace kavo::LetterFilter {

std::string apply(std::string_view typed) {
    for (char c : typed) {
        // Bytes of multi-byte UTF-8 sequences are all above 0x7F and never
        // match, so æ and other letters outside A-Z drop out whole.
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
        if (c >= 'A' && c <= 'Z') return std::string(1, c);
    }
    return {};
}

} // namespace kavo::LetterFilter
