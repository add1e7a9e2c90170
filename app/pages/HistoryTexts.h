/*
 * Holds the history page's Danish wording as compile-time string views: the search field and the
 * clear-history confirmation, the badges and word count on each entry, the labels of each entry's
 * actions, and the two empty states.
 */
#pragma once

#include <string_view>

// The history page's words.
namespace kavo::HistoryTexts {

inline constexpr std::string_view searchPlaceholder = "Søg i dine ord eller apps";
inline constexpr std::string_view clearButton = "Slet historik";
inline constexpr std::string_view clearQuestion = "Slet alle indtalinger og tekster?";
// The confirmation says that local audio and texts go while the usage ledger is kept.
inline constexpr std::string_view clearDetail =
    "Lokale lydfiler og tekster slettes. Forbrugsregnskabet bevares.";
inline constexpr std::string_view cancel = "Annuller";
inline constexpr std::string_view confirmClear = "Slet";

inline constexpr std::string_view smartBadge = "Smart tekst";
inline constexpr std::string_view manualBadge = "Manuel indsættelse";
inline constexpr std::string_view insertedBadge = "Sendt til felt";
// Starts with a space so it can be appended straight after a formatted number.
inline constexpr std::string_view wordsSuffix = " ord";

inline constexpr std::string_view play = "Afspil indtaling";
inline constexpr std::string_view stop = "Stop";
inline constexpr std::string_view noAudio = "Lyd ikke gemt";
inline constexpr std::string_view copy = "Kopiér tekst";
inline constexpr std::string_view retry = "Prøv igen";
// Pairs with copyDirect, whose clipboard text HistoryRows::directText supplies.
inline constexpr std::string_view processingFailed = "Direkte tekst · behandling fejlede";
inline constexpr std::string_view copyDirect = "Kopiér direkte tekst";
inline constexpr std::string_view remove = "Slet denne indtaling";

// The first pair is for a history with nothing in it yet, the second for a search that finds
// nothing.
inline constexpr std::string_view firstUseTitle = "Dit flow starter her";
inline constexpr std::string_view firstUseDetail =
    "Dine optagelser og tekster bliver samlet her, når du har dikteret.";
inline constexpr std::string_view noMatchTitle = "Ingen match";
inline constexpr std::string_view noMatchDetail = "Prøv at søge efter noget andet.";

} // namespace kavo::HistoryTexts
