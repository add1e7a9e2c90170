#pragma once

#include "dictation/CapsulePanel.h"
#include "dictation/CapsuleState.h"
#include "platform/Displays.h"
#include "platform/MainQueue.h"
#include "platform/Timer.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

// The recording capsule's logic: which mode it shows, its texts and
// buttons, where it goes, and the animation clock. The session drives it
// with show, update and hide; the panel only draws what it is given.
// Main thread only.
class RecordingOverlay {
public:
    // The animation runs at 30 frames a second while there is movement.
    static constexpr double frameInterval = 1.0 / 30.0;

    RecordingOverlay(MainQueue& queue, Displays& displays, CapsulePanel& panel);
    ~RecordingOverlay();
    RecordingOverlay(const RecordingOverlay&) = delete;
    RecordingOverlay& operator=(const RecordingOverlay&) = delete;

    std::function<void()> onToggle, onPaste, onClose;
    // Whether the session is recording or processing.
    std::function<bool()> isBusy = [] { return false; };
    // The hint under the tool tip ("Hold Alt · indsæt Ctrl+V").
    std::function<std::string()> shortcutHint;
    // The paste chord as the capsule writes it ("Ctrl V") and as text reads
    // it ("Ctrl+V").
    std::function<std::string()> pasteShortcut;
    std::function<std::string()> pasteTitle;

    void show(const std::string& text, bool recording, const std::optional<std::string>& transcript,
              bool failed);
    void update(bool recording, double seconds, double level);
    void hide();

    // The right button and the left button.
    void primaryAction();
    void closeOverlay();

    CapsuleMode mode() const { return state_.mode; }
    const CapsuleState& state() const { return state_; }
    const std::string& output() const { return output_; }

private:
    void place();
    static void call(const std::function<void()>& callback);

    MainQueue& queue_;
    Displays& displays_;
    CapsulePanel& panel_;
    CapsuleState state_;
    std::string output_;
    Timer animator_;
};

} // namespace kavo
