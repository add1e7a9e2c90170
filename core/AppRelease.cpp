#include "core/AppRelease.h"

#include <cstddef>
#include <vector>

namespace kavo {

namespace {

constexpr std::size_t maximumNotesLength = 2000;
constexpr std::int64_t lowestSupportedSystem = 13;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, and small enough for a signed 64-bit integer.
bool isVersionNumber(std::string_view piece) {
    if (piece.empty()) return false;
    for (char c : piece)
        if (!isDigit(c)) return false;
    while (piece.size() > 1 && piece.front() == '0') piece.remove_prefix(1);
    constexpr std::string_view largest = "9223372036854775807";
    return piece.size() < largest.size() || (piece.size() == largest.size() && piece <= largest);
}

std::vector<std::string_view> splitAtDots(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        auto dot = text.find('.');
        pieces.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) return pieces;
        text.remove_prefix(dot + 1);
    }
}

// Decodes UTF-8; a byte that starts no well-formed sequence stands for itself.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool wellFormed = length > 0 && i + length <= text.size();
        char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!wellFormed) {
            result.push_back(0xFFFD);
            ++i;
            continue;
        }
        result.push_back(cp);
        i += length;
    }
    return result;
}

// Marks that belong to the character before them: combining accents,
// joiners, variation selectors, skin tones and tag characters.
bool extendsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || c == 0x200C || c == 0x200D || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// User-perceived characters, counted the way a reader counts them: a
// letter with its accents, CR LF, a flag and a joined emoji sequence count
// once. Close to Unicode's extended grapheme clusters for the scripts and
// emoji release notes use; the core library carries no ICU.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    char32_t previous = 0;
    std::size_t regionalRun = 0;
    for (char32_t c : codePoints(text)) {
        bool joins = count > 0 && ((previous == '\r' && c == '\n') || extendsPrevious(c) || previous == 0x200D ||
                                   (isRegionalIndicator(c) && regionalRun % 2 == 1));
        regionalRun = isRegionalIndicator(c) ? regionalRun + 1 : 0;
        if (!joins) ++count;
        previous = c;
    }
    return count;
}

} // namespace

bool AppRelease::isValid() const { return isValid(&characterCount); }

bool AppRelease::isValid(std::size_t (*count)(std::string_view)) const {
    auto pieces = splitAtDots(version);
    if (pieces.size() != 3) return false;
    for (auto piece : pieces)
        if (!isVersionNumber(piece)) return false;
    return build >= 1 && minimumMacOS >= lowestSupportedSystem && count(notes) <= maximumNotesLength &&
           (!notesEnglish || count(*notesEnglish) <= maximumNotesLength);
}

int compareNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0, k = 0;
    while (i < a.size() && k < b.size()) {
        if (isDigit(a[i]) && isDigit(b[k])) {
            std::size_t endA = i, endB = k;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            std::string_view runA = a.substr(i, endA - i), runB = b.substr(k, endB - k);
            // Leading zeros carry no value; then the longer run is larger,
            // and runs of equal length order as text. No overflow for any length.
            while (runA.size() > 1 && runA.front() == '0') runA.remove_prefix(1);
            while (runB.size() > 1 && runB.front() == '0') runB.remove_prefix(1);
            if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
            if (int order = runA.compare(runB); order != 0) return order < 0 ? -1 : 1;
            i = endA;
            k = endB;
            continue;
        }
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[k]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++k;
    }
    if (i < a.size()) return 1;
    if (k < b.size()) return -1;
    return 0;
}

bool AppRelease::isNewer(std::string_view version, std::int64_t build) const {
    int order = compareNumerically(this->version, version);
    if (order > 0) return true;
    return order == 0 && build < this->build;
}

const std::string& AppRelease::localizedNotes(AppLanguage language) const {
    if (language == AppLanguage::english && notesEnglish) return *notesEnglish;
    return notes;
}

const std::string& AppRelease::localizedNotes() const { return localizedNotes(AppLanguage::current()); }

void to_json(Json& j, const AppRelease& release) {
    j = Json::object();
    j["version"] = release.version;
    j["build"] = release.build;
    j["minimumMacOS"] = release.minimumMacOS;
    j["notes"] = release.notes;
    putOptional(j, "notesEnglish", release.notesEnglish);
}

void from_json(const ParsedJson& j, AppRelease& release) {
    AppRelease decoded;
    decoded.version = required<std::string>(j, "version");
    decoded.build = required<std::int64_t>(j, "build");
    decoded.minimumMacOS = required<std::int64_t>(j, "minimumMacOS");
    decoded.notes = required<std::string>(j, "notes");
    decoded.notesEnglish = optional<std::string>(j, "notesEnglish");
    release = std::move(decoded);
}

} // namespace kavo
