#include "trakko/KeyShortcutSender.h"

#include "core/AppLanguage.h"
#include "platform/KeyStroke.h"

#include <utility>
#include <vector>

namespace kavo {

KeyShortcutSender::KeyShortcutSender(MainQueue& queue, KeyState& keyState, KeyPoster& keyPoster,
                                     std::function<void(const Alert&)> showAlert)
    : queue_(queue)
    , keyState_(keyState)
    , keyPoster_(keyPoster)
    , showAlert_(std::move(showAlert)) {}

void KeyShortcutSender::send(const KeyShortcut& shortcut, Completion completion) {
    if (!shortcut.isValid()) {
        completion(L("Vælg først en tast i Indstillinger.", "Choose a key in Settings first."));
        return;
    }
    // X11 asks no permission; what can be missing is the XTEST extension,
    // and then no key can be posted in this session at all.
    if (!keyPoster_.isTrusted()) {
        if (showAlert_)
            showAlert_(
                {L("Tillad Trakko at trykke din genvej", "Allow Trakko to press your shortcut"),
                 L("Tryk genvej kræver X-serverens XTEST-udvidelse, som denne session ikke har. "
                   "Almindelig Åbn app virker uden.",
                   "Press shortcut needs the X server's XTEST extension, which this session "
                   "lacks. Open app works without it."),
                 "OK"});
        completion(L("Genvejen blev ikke trykket. Sessionen tillader ikke syntetiske taster.",
                     "The shortcut was not pressed. This session does not allow synthetic keys."));
        return;
    }
    poll(shortcut, queue_.uptime() + modifierWait, std::move(completion));
}

// Keys posted while the user still holds a modifier would merge with it
// into another shortcut, so the press waits for the keyboard to be let go.
void KeyShortcutSender::poll(KeyShortcut shortcut, double deadline, Completion completion) {
    if (keyState_.heldModifiers() & Modifier::mask) {
        if (queue_.uptime() >= deadline) {
            completion(L("Slip tasterne, og prøv igen. Genvejen blev ikke trykket.",
                         "Release the keys and try again. The shortcut was not pressed."));
            return;
        }
        queue_.after(pollInterval, lifetime_.guard([this, shortcut, deadline,
                                                    completion = std::move(completion)]() mutable {
            poll(shortcut, deadline, std::move(completion));
        }));
        return;
    }
    press(shortcut, std::move(completion));
}

void KeyShortcutSender::press(const KeyShortcut& shortcut, Completion completion) {
    std::vector<KeyStroke> strokes;
    for (const KeyShortcut::Step& step : shortcut.steps())
        strokes.push_back({step.keyCode, step.flags});
    // Either every key of the shortcut exists on this keyboard or nothing is
    // posted: half a shortcut would do something the user did not ask for.
    for (const KeyStroke& stroke : strokes) {
        if (!keyPoster_.canPost(stroke)) {
            completion(L("Genvejen kunne ikke trykkes.", "The shortcut could not be pressed."));
            return;
        }
    }
    keyPoster_.post(strokes.front());
    if (strokes.size() == 1) {
        completion(std::nullopt);
        return;
    }
    queue_.after(secondKeyDelay, lifetime_.guard([this, second = strokes[1],
                                                  completion = std::move(completion)]() mutable {
        keyPoster_.post(second);
        completion(std::nullopt);
    }));
}

} // namespace kavo
