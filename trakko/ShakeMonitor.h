#pragma once

#include "core/Gesture.h"
#include "core/GestureEngine.h"
#include "core/GestureParameters.h"
#include "platform/ModifierFlags.h"
#include "platform/Subscription.h"

#include <functional>
#include <set>

namespace kavo {

class PointerEvents;
struct PointerEvent;

// Watches the pointer anywhere on the desktop, our own windows included,
// and feeds every plain move to its GestureEngine. Reports progress and
// recognised gestures to its owner; any click, scroll or move with a button
// held starts recognition over. It reads no keys: the modifiers of the event
// that completed a gesture go along with it, held letters are the router's
// business. Main thread only.
class ShakeMonitor {
public:
    explicit ShakeMonitor(PointerEvents& pointer);
    // Stops watching; reports nothing, as the owner is going too.
    ~ShakeMonitor();
    ShakeMonitor(const ShakeMonitor&) = delete;
    ShakeMonitor& operator=(const ShakeMonitor&) = delete;

    std::function<void(Gesture, ModifierFlags)> onGesture;
    // Progress 0...3 and whether a gesture was just recognised.
    std::function<void(int, bool)> onProgress;
    // Asked before every move; false suspends recognition.
    std::function<bool()> shouldRecognize;

    // The one way to drive the monitor: after every settings change, and
    // with `enabled` false at shutdown. The same parameters and gestures
    // leave the engine as it is; new ones start it over.
    void configure(bool enabled, const GestureParameters& parameters,
                   const std::set<Gesture>& allowed);

    bool isRunning() const { return watch_.isActive(); }
    const GestureEngine& engine() const { return engine_; }

private:
    void start();
    void stop();
    void receive(const PointerEvent& event);
    void startOver();

    PointerEvents& pointer_;
    GestureEngine engine_;
    Subscription watch_;
};

} // namespace kavo
