/*
 * Holds the usage page's Danish wording as compile-time string views: the month figures, the
 * fourteen-day chart, the list of calls, and the disclaimer on how the estimates are reached.
 */
#pragma once

#include <string_view>

// The usage page's words.
namespace kavo::UsageTexts {

inline constexpr std::string_view monthEstimate = "Estimat · måned";
inline constexpr std::string_view reported = "Rapporteret af OpenAI";
// Shared by the month summary and each row; the leading space separates it from the formatted
// number.
inline constexpr std::string_view tokensSuffix = " tokens";
inline constexpr std::string_view noneThisMonth = "Ingen kald denne måned endnu";
inline constexpr std::string_view allReported = "Alle kald denne måned har en tokenrapport";
// Appended to a formatted count of calls without a token report.
inline constexpr std::string_view missingSuffix = " kald uden tokenrapport denne måned";

inline constexpr std::string_view chartTitle = "Omkostninger over de seneste 14 dage";
inline constexpr std::string_view chartDayAxis = "Dag";
inline constexpr std::string_view chartAmountAxis = "USD";
inline constexpr std::string_view chartEmpty = "Din første indtaling starter grafen";

inline constexpr std::string_view callsTitle = "API-kald";
inline constexpr std::string_view noCalls = "Ingen gennemførte API-kald endnu.";
inline constexpr std::string_view tokensMissing = "Tokens ikke oplyst";
// Ends with " · " so the model name follows directly.
inline constexpr std::string_view rewriteKind = "Tekstbehandling · ";
// Appended to the elapsed duration of a transcription.
inline constexpr std::string_view audioSuffix = " lyd";

// Matches the counting elsewhere: calls without a report add no tokens, and an unreported rewrite
// is estimated at 0.
inline constexpr std::string_view disclaimer =
    "Beløbene er et skøn, som kavo flow regner ud her på computeren ud fra lydens længde og de "
    "tokens, OpenAI oplyser. Når et kald ikke har en tokenrapport, tæller det ikke med i "
    "tokens, og tekstbehandling uden rapport står til 0 i skønnet. Det endelige beløb finder du "
    "hos OpenAI.";

} // namespace kavo::UsageTexts
