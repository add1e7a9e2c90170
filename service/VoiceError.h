#pragma once

#include <stdexcept>
#include <string>

namespace kavo {

// The dictation side's own failure: one case carrying a Danish message, which
// is also its description. Platform failures are not wrapped in it; they keep
// their own description.
class VoiceError : public std::runtime_error {
public:
    explicit VoiceError(const std::string& message) : std::runtime_error(message) {}

    std::string message() const { return what(); }

    // The fixed texts, one function per situation.
    static VoiceError unsupportedTranscriptionModel();
    static VoiceError recordingTooLarge();
    static VoiceError promptTooLong();
    static VoiceError unknownModel();
    static VoiceError notAnHttpReply();
    static VoiceError httpStatus(long statusCode); // every status outside 200...299
    static VoiceError noKeyForTest();
    static VoiceError noKeyForSmartTextTest();
    static VoiceError microphoneFailed();
    static VoiceError playbackFailed();
    static VoiceError keyringRead(long status);
    static VoiceError keyringSave(long status);
    static VoiceError keyringDelete(long status);
};

} // namespace kavo
