#include "core/GestureEngine.h"

#include <algorithm>
#include <cmath>

namespace kavo {

namespace {

constexpr double longestPause = 1.1; // seconds between samples before the trackers start over
constexpr double coolDown = 1.0;     // seconds after a gesture in which samples are ignored
constexpr double verticalShare = 0.8; // of minDistance: swings up and down may be shorter

} // namespace

std::optional<Gesture> GestureEngine::feed(double x, double y, double time) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(time)) {
        reset();
        return std::nullopt;
    }
    if (lastTime_ && (time < *lastTime_ || time - *lastTime_ > longestPause)) reset();
    // A clock that ran back past the last gesture would otherwise hold the
    // cool-down until it caught up again (an event clock that wrapped around
    // could keep the engine deaf for weeks); the cool-down lasts at most
    // 1.0 second of the clock the samples come on.
    if (time < lastTrigger_) lastTrigger_ = time;
    lastTime_ = time;

    if (time - lastTrigger_ < coolDown) {
        progress_ = 0;
        return std::nullopt;
    }

    const bool shake = allowed.contains(Gesture::shake);
    const bool horizontal = shake || allowed.contains(Gesture::horizontal);
    const bool vertical = shake || allowed.contains(Gesture::vertical);
    const bool circle = allowed.contains(Gesture::circle);

    std::optional<Gesture> result;
    if (horizontal && horizontal_.feed(x, y, time, parameters.minDistance, parameters.minSpeed)) {
        result = Gesture::horizontal;
    }
    if (vertical &&
        vertical_.feed(y, x, time, parameters.minDistance * verticalShare, parameters.minSpeed) &&
        !result) {
        result = Gesture::vertical;
    }
    if (circle && circle_.feed(x, y, time, parameters.minRadius) && !result) {
        result = Gesture::circle;
    }

    const int h = horizontal ? std::min(horizontal_.turnCount(), 2) : 0;
    const int v = vertical ? std::min(vertical_.turnCount(), 2) : 0;
    progress_ = std::max(h, v);
    if (circle) progress_ = std::max(progress_, circle_.progress());

    if (!result) return std::nullopt;
    lastTrigger_ = time;
    reset();
    return result;
}

void GestureEngine::reset() {
    horizontal_.clear();
    vertical_.clear();
    circle_.clear();
    progress_ = 0;
    lastTime_.reset();
}

} // namespace kavo
