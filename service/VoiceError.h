#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kavo {

// The dictation side's own failure: one case carrying a Danish message, which
// is also its description. Platform failures are not wrapped in it; they keep
// their own description.
class VoiceError : public std::runtime_error {
public:
    explicit VoiceError(const std::string& message, std::string detail = {})
        : std::runtime_error(message)
        , detail_(std::move(detail)) {}

    std::string message() const { return what(); }
    // The platform's own words for a failure behind the message (the
    // keyring's error text), or empty. Not part of the message, which is
    // fixed.
    const std::string& detail() const { return detail_; }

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
    static VoiceError keyringRead(long status, std::string detail = {});
    static VoiceError keyringSave(long status);
    static VoiceError keyringDelete(long status);

private:
    std::string detail_;
};

} // namespace kavo
