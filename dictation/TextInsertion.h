#pragma once

#include "dictation/FocusTarget.h"
#include "platform/Clipboard.h"
#include "platform/KeyPoster.h"
#include "platform/KeyState.h"
#include "platform/Lifetime.h"
#include "platform/MainQueue.h"
#include "platform/PasteKeys.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

class FocusCapture;

// Puts finished text where the user was typing: the text goes on the
// clipboard and the application's paste chord is posted, but only while the
// user is still in the field the recording was meant for. Every refusal
// leaves a short reason in lastIssue(). Main thread only.
class TextInsertion {
public:
    // How long a held modifier may delay the paste: 30 looks, 0.05 s apart.
    static constexpr int modifierChecks = 30;
    static constexpr double modifierCheckInterval = 0.05;

    TextInsertion(MainQueue& queue, KeyState& keyState, KeyPoster& keyPoster, PasteKeys& pasteKeys,
                  Clipboard& clipboard, FocusCapture& focus);
    TextInsertion(const TextInsertion&) = delete;
    TextInsertion& operator=(const TextInsertion&) = delete;

    // Puts the cleaned text on the clipboard. False, with the clipboard as
    // it was, when the text cleans to nothing.
    bool copy(std::string_view text, bool alsoSelection = false);

    // Pastes `text` into `target` (a fresh capture without one) once no
    // modifier is held; `isAllowed` is asked just before. `done` gets
    // whether the text was pasted. The text stays on the clipboard.
    void paste(std::string text, std::optional<FocusTarget> target, std::function<bool()> isAllowed,
               std::function<void(bool)> done);

    // Why the last paste did not insert; empty otherwise.
    const std::string& lastIssue() const { return lastIssue_; }

private:
    void waitForModifiers(std::string text, std::optional<FocusTarget> target,
                          std::function<bool()> isAllowed, std::function<void(bool)> done,
                          int checksLeft);
    bool finish(const std::string& text, const std::optional<FocusTarget>& target,
                const std::function<bool()>& isAllowed);

    MainQueue& queue_;
    KeyState& keyState_;
    KeyPoster& keyPoster_;
    PasteKeys& pasteKeys_;
    Clipboard& clipboard_;
    FocusCapture& focus_;
    std::string lastIssue_;
    Lifetime lifetime_;
};

} // namespace kavo
