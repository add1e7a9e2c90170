/*
 * Turns raw key and pointer events into start, stop, cancel, escape and native-paste callbacks for
 * one hold key. It bumps InputRevisions on each user key and on each click outside this program's
 * windows. Flags-changed events and the periodic poll both feed transition, which finds the hold
 * key's edges through observedDown_; a press notes its start in uptime and, when present, the
 * event's own stamp. spoilPress and blocked_ keep a press that met another key or modifier from
 * stopping on release, and cancel a recording it started.
 */
#include "dictation/ShortcutController.h"

#include "dictation/InputRevisions.h"
#include "service/PlatformWording.h"

namespace kavo {

namespace {

constexpr KeyCode rightOptionKey = 61;
constexpr KeyCode rightControlKey = 62;
constexpr KeyCode escapeKey = 53;

bool isOptionKey(HoldKey key) {
    return key == HoldKey::option || key == HoldKey::rightOption;
}

} // namespace

ShortcutController::ShortcutController(MainQueue& queue, KeyEvents& keys, PointerEvents& pointer,
                                       KeyState& keyState, PasteKeys& pasteKeys,
                                       OwnWindows& ownWindows, InputRevisions& revisions)
    : now([&queue] { return queue.uptime(); })
    , keys_(keys)
    , pointer_(pointer)
    , keyState_(keyState)
    , pasteKeys_(pasteKeys)
    , ownWindows_(ownWindows)
    , revisions_(revisions) {
    // Until the session supplies settings, one function-local default VoiceSettings serves and
    // lives for the whole program.
    settings = []() -> const VoiceSettings& {
        static const VoiceSettings defaults;
        return defaults;
    };
    currentFlags = [this] { return keyState_.heldModifiers(); };
    currentNativePasteDown = [this] { return pasteKeys_.isPasteHeld(); };
}

void ShortcutController::call(const std::function<void()>& callback) {
    if (callback) callback();
}

bool ShortcutController::install() {
    if (!keys_.isAvailable()) {
        registrationError_ = std::string(PlatformWording::shortcutNeedsX11);
        return false;
    }
    // Each watch is made only when not already active, so a repeated install keeps its
    // subscriptions and just clears the error.
    if (!keyWatch_.isActive())
        keyWatch_ = keys_.watch([this](const KeyEvent& event) { observe(event); });
    if (!pointerWatch_.isActive())
        pointerWatch_ = pointer_.watch([this](const PointerEvent& event) { observe(event); });
    registrationError_.reset();
    return isInstalled();
}

void ShortcutController::uninstall() {
    keyWatch_.cancel();
    pointerWatch_.cancel();
    registrationError_.reset();
    reset();
}

void ShortcutController::reset() {
    // Only a recording this press started is cancelled; one started by an earlier tap keeps
    // running.
    if (startedThisPress_ && isRecording()) call(onCancel);
    startedThisPress_ = false;
    pressBegan_.reset();
    pressStamp_.reset();
    nativePasteReported_ = false;
    blocked_ = false;
    rightOptionDown_ = false;
    rightControlDown_ = false;
    observedDown_ = false;
}

void ShortcutController::consumeForRedarGesture() {
    if (startedThisPress_ && isRecording()) call(onCancel);
    startedThisPress_ = false;
    // If the hold key is still down, blocked_ keeps its release from stopping anything, and the
    // release then clears the block.
    if (isDown(currentFlags())) blocked_ = true;
}

bool ShortcutController::isDown(ModifierFlags flags) const {
    switch (settings().holdKey) {
    case HoldKey::option:
        return (flags & Modifier::option) != 0;
    case HoldKey::control:
        return (flags & Modifier::control) != 0;
    case HoldKey::rightOption:
        // Right-hand variants need the general flag plus evidence of the right key: the tracked
        // toggle or the keyboard's live state.
        return (flags & Modifier::option) != 0 &&
               (rightOptionDown_ || keyState_.isDown(rightOptionKey));
    case HoldKey::rightControl:
        return (flags & Modifier::control) != 0 &&
               (rightControlDown_ || keyState_.isDown(rightControlKey));
    }
    return false;
}

void ShortcutController::spoilPress() {
    blocked_ = true;
    if (startedThisPress_ && isRecording()) call(onCancel);
    startedThisPress_ = false;
}

void ShortcutController::observe(const PointerEvent& event) {
    // Only button events count; pointer moves never bump the revision.
    if (event.kind != PointerEvent::Kind::button) return;
    // Clicks on our own windows (the capsule's buttons, say) are not the
    // user working elsewhere.
    if (ownWindows_.contains(event.location)) return;
    revisions_.bump();
}

void ShortcutController::observe(const KeyEvent& event) {
    if (event.type == KeyEvent::Type::flagsChanged) {
        // Our own paste chord presses real modifier keys; with Ctrl as the
        // hold key they would start a recording of their own.
        if (event.postedByUs) return;
        if (event.keyCode == rightOptionKey)
            rightOptionDown_ = (event.flags & Modifier::option) ? !rightOptionDown_ : false;
        if (event.keyCode == rightControlKey)
            rightControlDown_ = (event.flags & Modifier::control) ? !rightControlDown_ : false;
        transition(event.flags, event.timestamp);
        return;
    }

    // Every non-modifier key ends here: user keys bump the revision, a paste may be reported, and
    // any key spoils the current press.
    if (!event.postedByUs) revisions_.bump();
    // The paste is reported only outside recording and processing. nativePasteReported_ holds off
    // a second report until poll sees the chord let go.
    if (pasteKeys_.isPaste(event) && !event.isRepeat && !isRecording() && !isProcessing() &&
        !nativePasteReported_) {
        nativePasteReported_ = true;
        call(onNativePaste);
    }
    spoilPress();
    if (event.keyCode == escapeKey) call(onEscape);
}

void ShortcutController::transition(ModifierFlags flags, double timestamp) {
    const bool down = isDown(flags);
    // A modifier from outside the hold key's family spoils the press: shift, control and command
    // for the option keys, shift, option and command otherwise.
    const ModifierFlags others = isOptionKey(settings().holdKey)
                                     ? (Modifier::shift | Modifier::control | Modifier::command)
                                     : (Modifier::shift | Modifier::option | Modifier::command);
    if (flags & others) spoilPress();

    if (!down) {
        // How long the key was down: from the events' own stamps when both
        // have one, so a press handled late (the main thread was busy
        // starting the recorder, say) still counts as the tap it was.
        const bool stamped = timestamp > 0 && pressStamp_;
        // A release stops only a press that was seen going down, started the recording, was not
        // spoiled and lasted at least holdThreshold. Stamps 10.00 and 10.30 give 0.30 and stop;
        // 10.00 and 10.10 give 0.10, a tap, so the recording keeps running.
        if (observedDown_ && startedThisPress_ && !blocked_ && pressBegan_ &&
            (stamped ? timestamp - *pressStamp_ : now() - *pressBegan_) >= holdThreshold &&
            isRecording())
            call(onStop);
        startedThisPress_ = false;
        pressBegan_.reset();
        pressStamp_.reset();
        blocked_ = false;
        rightOptionDown_ = false;
        rightControlDown_ = false;
    } else if (!observedDown_ && !blocked_) {
        pressBegan_ = now();
        if (timestamp > 0) pressStamp_ = timestamp;
        if (isRecording()) {
            startedThisPress_ = false;
            call(onStop);
        } else {
            startedThisPress_ = true;
            call(onStart);
        }
    }
    // Tracking the last seen state makes each edge act once, even when an event and a poll both
    // see it.
    observedDown_ = down;
}

void ShortcutController::poll() {
    // With timestamp 0, the press is measured by now(), which catches a release whose event was
    // missed.
    transition(currentFlags());
    const bool pasteDown = currentNativePasteDown();
    // Reported on the rising edge of a held chord. The flag is set even while recording, and the
    // final assignment clears it only once the chord is released.
    if (pasteDown && !nativePasteReported_) {
        nativePasteReported_ = true;
        if (!isRecording() && !isProcessing()) call(onNativePaste);
    }
    nativePasteReported_ = pasteDown;
}

} // namespace kavo
