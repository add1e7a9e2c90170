/*
 * Checks and orders the release record read from the update site, and converts it to and from
 * JSON. isValid() splits the version at dots and checks each piece as a number; isNewer() ranks
 * versions with compareNumerically() and settles equal versions by build.
 */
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

// Every dot yields a piece, so "1..2" or "1.2." give an empty piece, which isVersionNumber
// rejects.
std::vector<std::string_view> splitAtDots(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        auto dot = text.find('.');
        pieces.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) return pieces;
        text.remove_prefix(dot + 1);
    }
}

} // namespace

bool AppRelease::isValid(std::size_t (*count)(std::string_view)) const {
    auto pieces = splitAtDots(version);
    if (pieces.size() != 3) return false;
    for (auto piece : pieces)
        if (!isVersionNumber(piece)) return false;
    // The English notes are counted only when present, and both are counted by the caller's
    // function.
    return build >= 1 && minimumMacOS >= lowestSupportedSystem && count(notes) <= maximumNotesLength &&
           (!notesEnglish || count(*notesEnglish) <= maximumNotesLength);
}

int compareNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0, k = 0;
    // Runs of digits are compared as numbers. "1.10.0" against "1.9.2" matches "1" and ".", then
    // run "10" is longer than "9", giving 1. "01" and "1" count as equal.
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
        // A digit facing a non-digit, or any two non-digits, compare as unsigned bytes.
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[k]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++k;
    }
    // When all shared characters match, the longer string orders after, so "1.0" comes before
    // "1.0.1".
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
    // The fields are decoded into a separate value and moved in only after every key has been
    // read, so an exception partway leaves `release` as it was.
    AppRelease decoded;
    decoded.version = required<std::string>(j, "version");
    decoded.build = required<std::int64_t>(j, "build");
    decoded.minimumMacOS = required<std::int64_t>(j, "minimumMacOS");
    decoded.notes = required<std::string>(j, "notes");
    decoded.notesEnglish = optional<std::string>(j, "notesEnglish");
    release = std::move(decoded);
}

} // namespace kavo
