/*
 * Pastes dictated text by cleaning it, putting it on the clipboard and posting the focused
 * application's paste chord. paste checks the preconditions, and waitForModifiers reschedules
 * itself on the queue until no modifier is held or its checks run out. finish then checks
 * permission and focus, copies the text and posts the chord. The caller learns the outcome through
 * done.
 */
#include "dictation/TextInsertion.h"

#include "dictation/FocusCapture.h"
#include "service/PlainText.h"

namespace kavo {

TextInsertion::TextInsertion(MainQueue& queue, KeyState& keyState, KeyPoster& keyPoster,
                             PasteKeys& pasteKeys, Clipboard& clipboard, FocusCapture& focus)
    : queue_(queue)
    , keyState_(keyState)
    , keyPoster_(keyPoster)
    , pasteKeys_(pasteKeys)
    , clipboard_(clipboard)
    , focus_(focus) {}

bool TextInsertion::copy(std::string_view text, bool alsoSelection) {
    const std::string clean = PlainText::clean(text);
    // When cleaning empties the text, the clipboard is left untouched.
    if (clean.empty()) return false;
    return clipboard_.setText(clean, alsoSelection);
}

void TextInsertion::paste(std::string text, std::optional<FocusTarget> target,
                          std::function<bool()> isAllowed, std::function<void(bool)> done) {
    lastIssue_.clear();
    // done may run before paste returns (on a refusal, or when no modifier is held) or later from
    // the queue.
    if (!keyPoster_.isTrusted() || text.empty()) {
        lastIssue_ = "Tilgængelighed mangler eller teksten er tom";
        if (done) done(false);
        return;
    }
    waitForModifiers(std::move(text), std::move(target), std::move(isAllowed), std::move(done),
                     modifierChecks);
}

// A paste chord posted while the user still holds a modifier would become
// another shortcut (Shift+Ctrl+V, Alt+Ctrl+V), so the paste waits for the
// keyboard to be let go, looking again every 0.05 s on the queue.
void TextInsertion::waitForModifiers(std::string text, std::optional<FocusTarget> target,
                                     std::function<bool()> isAllowed,
                                     std::function<void(bool)> done, int checksLeft) {
    if (keyState_.heldModifiers() & Modifier::mask) {
        // Starting at modifierChecks, there are 31 looks with 30 waits of 0.05 s between them,
        // about 1.5 s before giving up.
        if (checksLeft == 0) {
            lastIssue_ = "En genvejstast er stadig nede";
            if (done) done(false);
            return;
        }
        // The closure takes ownership of the request's arguments and counts one check down.
        queue_.after(modifierCheckInterval,
                     lifetime_.guard([this, text = std::move(text), target = std::move(target),
                                      isAllowed = std::move(isAllowed), done = std::move(done),
                                      checksLeft]() mutable {
                         waitForModifiers(std::move(text), std::move(target), std::move(isAllowed),
                                          std::move(done), checksLeft - 1);
                     }));
        return;
    }
    const bool pasted = finish(text, target, isAllowed);
    if (done) done(pasted);
}

bool TextInsertion::finish(const std::string& text, const std::optional<FocusTarget>& target,
                           const std::function<bool()>& isAllowed) {
    if (isAllowed && !isAllowed()) {
        lastIssue_ = "Indsættelsen blev annulleret";
        return false;
    }
    // With a target, the user must still be there. Without one, a fresh capture decides, and its
    // reason is in the focus capture's captureIssue.
    std::optional<FocusTarget> into = target;
    if (into) {
        if (!focus_.isStillFocused(*into)) {
            lastIssue_ = "Fokus ændret eller klik/tastning under behandling";
            return false;
        }
    } else {
        into = focus_.capture();
        if (!into) return false;
    }
    // The stroke follows the target's paste style and is checked before the clipboard changes, so
    // a stroke that cannot be posted leaves the clipboard as it was. Selection-terminal targets
    // also get the selection.
    const KeyStroke stroke = pasteKeys_.stroke(into->focus.pasteStyle);
    if (!keyPoster_.canPost(stroke)) return false;
    if (!copy(text, into->focus.pasteStyle == PasteStyle::selectionTerminal)) return false;
    keyPoster_.post(stroke);
    return true;
}

} // namespace kavo
