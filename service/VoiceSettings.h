#pragma once

#include "core/Json.h"
#include "service/HoldKey.h"

#include <string>
#include <string_view>

namespace kavo {

// The dictation settings, stored in "preferences.json". Fields in the order
// their keys are written.
//
// Decoding is tolerant: every key may be missing or null and then keeps its
// default, but a present value of the wrong type (or a holdKey outside the
// four raw values) fails the whole file. A retired transcription model is
// replaced on decoding. Encoding always writes all ten keys.
struct VoiceSettings {
    HoldKey holdKey = HoldKey::option;
    std::string language = "da";
    std::string model = "gpt-transcribe";
    bool keepAudio = true;
    bool saveHistory = true;
    bool sound = true;
    bool launchAtLogin = false;
    double usdToDKK = 6.5;
    bool smartProcessing = true;
    std::string systemPrompt = defaultSystemPrompt();

    // The default smart-text prompt.
    static std::string defaultSystemPrompt();

    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

// "gpt-4o-mini-transcribe" and "gpt-4o-transcribe" are no longer offered;
// wherever a stored model name is met (settings, a history record being
// retried) they become "gpt-transcribe". Exact, case-sensitive comparison.
bool isRetiredModel(std::string_view model);
std::string replacingRetiredModel(std::string_view model);

void to_json(Json& j, const VoiceSettings& settings);
void from_json(const ParsedJson& j, VoiceSettings& settings);

} // namespace kavo
