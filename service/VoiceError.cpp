/*
 * Builds each VoiceError with a fixed Danish message, one factory per situation. Most factories
 * return a constant text. httpStatus chooses its text from the status code, and the keyring
 * factories put their status number into the message. Only keyringRead also keeps a separate
 * detail string. The message stays fixed, and callers decide whether to show the detail with it.
 */
#include "service/VoiceError.h"

#include "service/PlatformWording.h"

namespace kavo {

VoiceError VoiceError::unsupportedTranscriptionModel() {
    return VoiceError("Vælg en understøttet transskriberingsmodel.");
}
VoiceError VoiceError::recordingTooLarge() {
    return VoiceError("Optagelsen er for stor. Grænsen er 24 MB.");
}
VoiceError VoiceError::promptTooLong() {
    return VoiceError("Systemprompten må højst være 16.000 tegn.");
}
VoiceError VoiceError::unknownModel() {
    return VoiceError("Ukendt model.");
}
VoiceError VoiceError::notAnHttpReply() {
    return VoiceError("OpenAI returnerede et ukendt svar.");
}

// Four codes have their own advice. Any other code falls out of the switch to the range check
// below. For example, 503 gets the temporary-unavailable text and 302 gets the generic text ending
// in "(HTTP 302)".
VoiceError VoiceError::httpStatus(long statusCode) {
    switch (statusCode) {
    case 401:
        return VoiceError("OpenAI afviste API-nøglen. Kontrollér nøglen under API.");
    case 403:
        return VoiceError("OpenAI gav ikke adgang. Kontrollér projektets tilladelser.");
    case 404:
        return VoiceError(
            "Modellen er ikke tilgængelig for denne API-nøgle. Vælg en anden under API.");
    case 429:
        return VoiceError("OpenAI har nået en forbrugs- eller hastighedsgrænse. Kontrollér din "
                          "API-konto, og prøv igen.");
    default:
        break;
    }
    // This covers every 5xx code without a case of its own. The message points to retrying from
    // the history.
    if (statusCode >= 500 && statusCode <= 599)
        return VoiceError("OpenAI er midlertidigt utilgængelig. Du kan prøve optagelsen igen fra "
                          "historikken.");
    // This is the catch-all for any other code. The number itself goes into the text, so an
    // unexpected status can still be told apart.
    return VoiceError("OpenAI-kaldet mislykkedes (HTTP " + std::to_string(statusCode) + ").");
}

VoiceError VoiceError::noKeyForTest() {
    return VoiceError("Gem først en API-nøgle.");
}
VoiceError VoiceError::noKeyForSmartTextTest() {
    return VoiceError("Tilføj først en API-nøgle under API.");
}
// The microphone wording comes from PlatformWording rather than a literal here.
VoiceError VoiceError::microphoneFailed() {
    return VoiceError(std::string(PlatformWording::microphoneFailed));
}
VoiceError VoiceError::playbackFailed() {
    return VoiceError("Lyden kunne ikke afspilles.");
}
// The keyring's own words go into detail, not into the message, so the message stays fixed.
// VoiceStore::load adds the detail after the message only when it is non-empty.
VoiceError VoiceError::keyringRead(long status, std::string detail) {
    return VoiceError("Nøglering kunne ikke læses (" + std::to_string(status) + ").",
                      std::move(detail));
}
VoiceError VoiceError::keyringSave(long status) {
    return VoiceError("Nøglen kunne ikke gemmes i Nøglering (" + std::to_string(status) + ").");
}
VoiceError VoiceError::keyringDelete(long status) {
    return VoiceError("Nøglen kunne ikke slettes (" + std::to_string(status) + ").");
}

} // namespace kavo
