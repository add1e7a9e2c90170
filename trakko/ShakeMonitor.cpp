/*
 * Connects the desktop pointer stream to the GestureEngine. configure decides whether to
 * subscribe; receive filters each event, feeds it and reports; startOver resets the engine and
 * reports zero progress. The subscription calls back into this object, so it is cancelled before
 * the object goes.
 */
#include "trakko/ShakeMonitor.h"

#include "platform/PointerEvent.h"
#include "platform/PointerEvents.h"

namespace kavo {

ShakeMonitor::ShakeMonitor(PointerEvents& pointer)
    : pointer_(pointer) {}

ShakeMonitor::~ShakeMonitor() {
    // Cancels directly rather than through stop(), so no onProgress call reaches a departing
    // owner.
    watch_.cancel();
}

void ShakeMonitor::configure(bool enabled, const GestureParameters& parameters,
                             const std::set<Gesture>& allowed) {
    // Only a real change resets the engine; repeating the same configuration keeps partial
    // progress.
    if (!(parameters == engine_.parameters && allowed == engine_.allowed)) {
        engine_.parameters = parameters;
        engine_.allowed = allowed;
        startOver();
    }
    if (enabled && !allowed.empty())
        start();
    else
        stop();
}

void ShakeMonitor::start() {
    // Guards against a second subscription while one is active.
    if (watch_.isActive()) return;
    watch_ = pointer_.watch([this](const PointerEvent& event) { receive(event); });
}

void ShakeMonitor::stop() {
    watch_.cancel();
    startOver();
}

void ShakeMonitor::startOver() {
    engine_.reset();
    if (onProgress) onProgress(0, false);
}

void ShakeMonitor::receive(const PointerEvent& event) {
    const bool plainMove = event.kind == PointerEvent::Kind::moved && !event.buttonsDown;
    if (!plainMove || (shouldRecognize && !shouldRecognize())) {
        startOver();
        return;
    }
    // Events come in desktop space whichever window they were over.
    const int before = engine_.progress();
    const auto gesture = engine_.feed(event.location.x, event.location.y, event.timestamp);
    const int after = engine_.progress();
    // Plain movement says nothing: every move of the desktop passes here.
    if (before < 1 && after < 1 && !gesture) return;
    if (onProgress) onProgress(after, gesture.has_value());
    if (gesture && onGesture) onGesture(*gesture, event.flags);
}

} // namespace kavo
