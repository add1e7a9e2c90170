#pragma once

#include "core/KeyShortcut.h"
#include "platform/KeyPoster.h"
#include "platform/KeyState.h"
#include "platform/Lifetime.h"
#include "platform/MainQueue.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

// Presses a gesture's keyboard shortcut in whatever application is in front,
// once the user has let go of their own modifier keys. Main thread only.
class KeyShortcutSender {
public:
    // What the user is told when this session cannot post keys at all.
    struct Alert {
        std::string message;
        std::string informativeText;
        std::string button;
    };
    using Completion = std::function<void(std::optional<std::string> error)>;

    // How long the user's own modifiers may keep the shortcut waiting, how
    // often they are looked at meanwhile, and the pause before a second key.
    static constexpr double modifierWait = 0.8;
    static constexpr double pollInterval = 0.03;
    static constexpr double secondKeyDelay = 0.18;

    KeyShortcutSender(MainQueue& queue, KeyState& keyState, KeyPoster& keyPoster,
                      std::function<void(const Alert&)> showAlert);
    KeyShortcutSender(const KeyShortcutSender&) = delete;
    KeyShortcutSender& operator=(const KeyShortcutSender&) = delete;

    // Presses the shortcut. `completion` runs exactly once on the main
    // thread (unless the sender is destroyed first): with no text when the
    // keys were posted, else with the reason in the interface language.
    void send(const KeyShortcut& shortcut, Completion completion);

private:
    void poll(KeyShortcut shortcut, double deadline, Completion completion);
    void press(const KeyShortcut& shortcut, Completion completion);

    MainQueue& queue_;
    KeyState& keyState_;
    KeyPoster& keyPoster_;
    std::function<void(const Alert&)> showAlert_;
    Lifetime lifetime_;
};

} // namespace kavo
