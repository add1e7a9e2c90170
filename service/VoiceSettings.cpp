/*
 * Encodes VoiceSettings to JSON and decodes it back, and maps retired transcription model names to
 * their replacement. Decoding starts from a default VoiceSettings and lays each key that is
 * present over it. The model name is rewritten right after it is read. The caller's settings are
 * replaced only at the end.
 */
#include "service/VoiceSettings.h"

#include "service/SmartText.h"

namespace kavo {

std::string VoiceSettings::defaultSystemPrompt() {
    return std::string(SmartText::defaultPrompt);
}

// Comparison is exact: any other spelling or case is not retired.
bool isRetiredModel(std::string_view model) {
    return model == "gpt-4o-mini-transcribe" || model == "gpt-4o-transcribe";
}

std::string replacingRetiredModel(std::string_view model) {
    return isRetiredModel(model) ? std::string("gpt-transcribe") : std::string(model);
}

void to_json(Json& j, const VoiceSettings& s) {
    j = Json::object();
    j["holdKey"] = s.holdKey;
    j["language"] = s.language;
    j["model"] = s.model;
    j["keepAudio"] = s.keepAudio;
    j["saveHistory"] = s.saveHistory;
    j["sound"] = s.sound;
    j["launchAtLogin"] = s.launchAtLogin;
    j["usdToDKK"] = s.usdToDKK;
    j["smartProcessing"] = s.smartProcessing;
    j["systemPrompt"] = s.systemPrompt;
}

namespace {
// readIfPresent leaves the field at its default when optional returns nothing, so a key that is
// absent keeps its default.
template <class T> void readIfPresent(const ParsedJson& j, std::string_view key, T& field) {
    if (auto value = optional<T>(j, key)) field = std::move(*value);
}
} // namespace

void from_json(const ParsedJson& j, VoiceSettings& s) {
    VoiceSettings out;
    readIfPresent(j, "holdKey", out.holdKey);
    readIfPresent(j, "language", out.language);
    readIfPresent(j, "model", out.model);
    // For example, "gpt-4o-transcribe" becomes "gpt-transcribe", while "whisper-1" is kept as it
    // stands. A file with no model key keeps the default, which is already "gpt-transcribe".
    out.model = replacingRetiredModel(out.model);
    readIfPresent(j, "keepAudio", out.keepAudio);
    readIfPresent(j, "saveHistory", out.saveHistory);
    readIfPresent(j, "sound", out.sound);
    readIfPresent(j, "launchAtLogin", out.launchAtLogin);
    readIfPresent(j, "usdToDKK", out.usdToDKK);
    readIfPresent(j, "smartProcessing", out.smartProcessing);
    readIfPresent(j, "systemPrompt", out.systemPrompt);
    // The result is assigned only after every key has been read. A decode that throws part-way
    // therefore leaves `s` as it was.
    s = std::move(out);
}

} // namespace kavo
