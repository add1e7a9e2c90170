#pragma once

#include <string_view>

// The popover's fixed texts and symbol names, top to bottom; the lines that
// change with the state come from MenuModel.
namespace kavo::MenuTexts {

// The product name in two runs.
inline constexpr std::string_view nameFirst = "kavo ";
inline constexpr std::string_view nameSecond = "vevu";

inline constexpr std::string_view usageCaption = "Denne måned · estimeret";
inline constexpr std::string_view tokensSuffix = " rapporterede tokens";

inline constexpr std::string_view voice = "Voice";
inline constexpr std::string_view voiceSymbol = "waveform";
inline constexpr std::string_view smartText = "Smart tekst";
inline constexpr std::string_view smartTextSymbol = "sparkles";
inline constexpr std::string_view keyHint = "tryk eller hold";

inline constexpr std::string_view latestCaption = "SENESTE TEKST";
inline constexpr std::string_view copySymbol = "doc.on.doc";

inline constexpr std::string_view redar = "Redar";
inline constexpr std::string_view gesturesPaused = "Musebevægelser er på pause";
// The one row of the mode where shake and circle share an action.
inline constexpr std::string_view shakeOrCircle = "Ryst eller cirkel";

inline constexpr std::string_view chooseAction = "Vælg en handling";
inline constexpr std::string_view appNotInstalled = "App ikke installeret";

inline constexpr std::string_view history = "Historik";
inline constexpr std::string_view preferences = "Indstillinger";
inline constexpr std::string_view opensSymbol = "arrow.up.right";

inline constexpr std::string_view quit = "Afslut";
inline constexpr std::string_view quitSymbol = "power";

} // namespace kavo::MenuTexts
