#pragma once

#include "platform/KeyEvents.h"
#include "platform/KeyState.h"
#include "platform/MainQueue.h"
#include "platform/OwnWindows.h"
#include "platform/PasteKeys.h"
#include "platform/PointerEvents.h"
#include "platform/Subscription.h"
#include "service/VoiceSettings.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

class InputRevisions;

// The dictation shortcut: one modifier key (the settings' holdKey). A press
// starts a recording at once; releasing it 0.23 s or more after the press
// stops it (hold to talk), a shorter press leaves it running until the next
// press (tap to start, tap to stop). Another key, another modifier or a
// pointer gesture during the press cancels what the press started; Escape
// is reported. A paste typed by the user is reported once per press, so the
// capsule can close. It also counts the user's input for InputRevisions.
//
// It knows nothing of recording: the session sets the state readers and the
// callbacks. Main thread only.
class ShortcutController {
public:
    // A press shorter than this is a tap.
    static constexpr double holdThreshold = 0.23;

    ShortcutController(MainQueue& queue, KeyEvents& keys, PointerEvents& pointer,
                       KeyState& keyState, PasteKeys& pasteKeys, OwnWindows& ownWindows,
                       InputRevisions& revisions);
    ShortcutController(const ShortcutController&) = delete;
    ShortcutController& operator=(const ShortcutController&) = delete;

    // The clock, in seconds of uptime; default: the queue's.
    std::function<double()> now;
    std::function<bool()> isRecording = [] { return false; };
    std::function<bool()> isProcessing = [] { return false; };
    std::function<const VoiceSettings&()> settings;
    std::function<void()> onStart, onStop, onCancel, onEscape, onNativePaste;
    // Modifiers held now; default: the keyboard's state.
    std::function<ModifierFlags()> currentFlags;
    // Whether a paste chord is held now; default: the keyboard's state.
    std::function<bool()> currentNativePasteDown;

    // Starts watching keys and clicks. False, with registrationError saying
    // why, when this session offers no global keyboard.
    bool install();
    void uninstall();
    // Forgets the current press, cancelling a recording it started.
    void reset();
    // The safety net, run by the session's tick every 0.1 s: catches a
    // release or a paste whose event was missed.
    void poll();
    // A pointer gesture is about to act: it spoils the current press.
    void consumeForRedarGesture();

    const std::optional<std::string>& registrationError() const { return registrationError_; }
    bool isInstalled() const { return keyWatch_.isActive() && pointerWatch_.isActive(); }

private:
    void observe(const KeyEvent& event);
    void observe(const PointerEvent& event);
    // `timestamp`: the key event's own time, 0 when the state was polled.
    void transition(ModifierFlags flags, double timestamp = 0);
    bool isDown(ModifierFlags flags) const;
    // Another key or modifier joined the press.
    void spoilPress();
    static void call(const std::function<void()>& callback);

    KeyEvents& keys_;
    PointerEvents& pointer_;
    KeyState& keyState_;
    PasteKeys& pasteKeys_;
    OwnWindows& ownWindows_;
    InputRevisions& revisions_;

    Subscription keyWatch_;
    Subscription pointerWatch_;
    std::optional<std::string> registrationError_;

    bool startedThisPress_ = false;
    std::optional<double> pressBegan_;
    // The press's own time stamp, when it came as an event that had one.
    std::optional<double> pressStamp_;
    bool blocked_ = false;
    bool rightOptionDown_ = false;
    bool rightControlDown_ = false;
    bool observedDown_ = false;
    bool nativePasteReported_ = false;
};

} // namespace kavo
