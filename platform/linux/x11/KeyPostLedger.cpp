/*
 * Keeps posted keystrokes in order, each with an expiry one lifetime after it was recorded. Both
 * record and consume first drop expired entries, and consume crosses off the oldest matching
 * entry, so two identical posts need two echoes.
 */
#include "platform/linux/x11/KeyPostLedger.h"

#include <algorithm>
#include <chrono>

namespace kavo {

double KeyPostLedger::clock() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void KeyPostLedger::record(unsigned xKeyCode, bool down, double now) {
    forgetExpired(now);
    entries_.push_back({xKeyCode, down, now + lifetime});
}

bool KeyPostLedger::consume(unsigned xKeyCode, bool down, double now) {
    forgetExpired(now);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.xKeyCode == xKeyCode && entry.down == down;
    });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void KeyPostLedger::forgetExpired(double now) {
    // An entry that expires exactly at `now` is already gone.
    std::erase_if(entries_, [now](const Entry& entry) { return entry.expiry <= now; });
}

} // namespace kavo
