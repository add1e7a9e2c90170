/*
 * Turns the session's status calls into a CapsuleState, hands it to the panel to draw, places the
 * panel and drives a redraw timer. show picks a mode and rebuilds every text and button from it.
 * update only refreshes the level and the spoken name while recording, and hide stops the timer
 * and takes the panel down. The panel's two buttons come back through primaryAction and
 * closeOverlay, which forward to the session's callbacks.
 */
#include "dictation/RecordingOverlay.h"

#include "dictation/Elapsed.h"

#include <algorithm>

namespace kavo {

namespace {

// Panels sit this far above the bottom of the free area of the screen.
constexpr double bottomMargin = 24;

} // namespace

RecordingOverlay::RecordingOverlay(MainQueue& queue, Displays& displays, CapsulePanel& panel)
    : queue_(queue)
    , displays_(displays)
    , panel_(panel) {
    // Defaults until the session sets its own. show calls the first two on every call and
    // pasteTitle in ready mode, so a replacement must not leave them empty.
    shortcutHint = [] { return std::string("Hold Alt · indsæt Ctrl+V"); };
    pasteShortcut = [] { return std::string("Ctrl V"); };
    pasteTitle = [] { return std::string("Ctrl+V"); };
    // The panel keeps lambdas that capture this. The destructor clears them again.
    panel_.onPrimary = [this] { primaryAction(); };
    panel_.onClose = [this] { closeOverlay(); };
}

RecordingOverlay::~RecordingOverlay() {
    animator_.cancel();
    panel_.onPrimary = nullptr;
    panel_.onClose = nullptr;
}

void RecordingOverlay::call(const std::function<void()>& callback) {
    if (callback) callback();
}

void RecordingOverlay::show(const std::string& text, bool recording,
                            const std::optional<std::string>& transcript, bool failed) {
    // A transcript replaces output_, and calls without one keep the previous text. Later calls
    // that are not recording, busy or failed therefore still show ready.
    if (transcript) output_ = *transcript;
    // Priority is recording, then busy, then failed, then a kept transcript. For example,
    // failed=true with earlier output shows failed, not ready.
    CapsuleMode mode = CapsuleMode::idle;
    if (recording)
        mode = CapsuleMode::recording;
    else if (isBusy())
        mode = CapsuleMode::processing;
    else if (failed)
        mode = CapsuleMode::failed;
    else if (!output_.empty())
        mode = CapsuleMode::ready;

    state_.mode = mode;
    state_.pasteShortcut = pasteShortcut();
    state_.toolTip = text;
    if (!output_.empty()) state_.toolTip += "\n\n" + output_;
    state_.toolTip += "\n" + shortcutHint();
    state_.accessibleName = text;

    const bool isRecording = mode == CapsuleMode::recording;
    state_.left.toolTip = isRecording ? "Annullér optagelse · Escape" : "Luk · Escape";
    state_.left.title = isRecording ? "Annullér optagelse" : "Luk dikteringspanel";
    state_.left.accessibleName = state_.left.title;

    // Recording and ready show a check, and idle and failed show a microphone. Processing hides
    // the button, which matches primaryAction ignoring presses then.
    state_.right.showsCheck = isRecording || mode == CapsuleMode::ready;
    state_.right.showsMicrophone = mode == CapsuleMode::idle || mode == CapsuleMode::failed;
    state_.right.hidden = mode == CapsuleMode::processing;
    if (mode == CapsuleMode::ready)
        state_.right.title = "Kopiér tekst og luk · indsæt med " + pasteTitle();
    else if (isRecording)
        state_.right.title = "Afslut optagelse";
    else
        state_.right.title = "Start optagelse";
    state_.right.toolTip = state_.right.title;
    state_.right.accessibleName = state_.right.title;
    panel_.render(state_);

    // A capsule already on screen stays where the user may have dragged it.
    if (panel_.isVisible())
        panel_.raise();
    else
        place();

    // The timer is created at most once while animating and cancelled in any other mode.
    if (isRecording || mode == CapsuleMode::processing) {
        if (!animator_.isActive()) {
            animator_ = queue_.every(frameInterval, [this] {
                // The tick rechecks the mode so a frame that fires after the state has left these
                // modes draws nothing.
                if (state_.mode != CapsuleMode::recording && state_.mode != CapsuleMode::processing)
                    return;
                // Each frame stamps the queue's uptime into the state, so the panel can animate
                // from time alone.
                state_.time = queue_.uptime();
                panel_.render(state_);
            });
        }
    } else {
        animator_.cancel();
    }
}

// Bottom centre of the screen under the pointer, else of the main screen.
void RecordingOverlay::place() {
    const auto screens = displays_.screens();
    // With no screens, the panel goes to x 0, bottomMargin up.
    if (screens.empty()) {
        panel_.orderFront({0, bottomMargin});
        return;
    }
    const Point pointer = displays_.pointerLocation();
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const Screen& s) { return s.hasPointer(pointer); });
    // Falls back to the first screen when none holds the pointer. x centres the panel's width:
    // with midX 960 and a width of 200, x would be 860.
    const Rect& visible = (under != screens.end() ? *under : screens.front()).visibleFrame;
    panel_.orderFront({visible.midX() - CapsulePanel::width / 2, visible.minY() + bottomMargin});
}

void RecordingOverlay::update(bool recording, double seconds, double level) {
    // Level reports outside recording are dropped, and the mode and texts stay as show left them.
    if (!recording) return;
    state_.level = level;
    state_.accessibleName = "Optager · " + elapsed(seconds) + " · Escape annullerer";
    panel_.render(state_);
}

void RecordingOverlay::hide() {
    animator_.cancel();
    panel_.orderOut();
}

void RecordingOverlay::primaryAction() {
    // The right button does nothing while processing, pastes when ready and toggles recording
    // otherwise.
    if (state_.mode == CapsuleMode::processing) return;
    if (state_.mode == CapsuleMode::ready)
        call(onPaste);
    else
        call(onToggle);
}

// The session hears onClose first, then the panel is hidden whatever the mode.
void RecordingOverlay::closeOverlay() {
    call(onClose);
    hide();
}

} // namespace kavo
