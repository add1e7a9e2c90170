#pragma once

#include <deque>

namespace kavo {

// The keys this program posted and has not yet seen come back. XTest input
// of other clients (xdotool, the tests' own "user") arrives from the same
// virtual device as ours, so only this bookkeeping tells our strokes apart.
// Main thread only.
class KeyPostLedger {
public:
    // An entry not seen back within this many seconds is forgotten, so a
    // key the server dropped cannot mark a later press of the user's.
    static constexpr double lifetime = 1.0;

    // Seconds on the clock `now` is read from below (monotonic).
    static double clock();

    void record(unsigned xKeyCode, bool down, double now);
    // Whether a key event seen now is one of ours; it is then crossed off.
    bool consume(unsigned xKeyCode, bool down, double now);

private:
    struct Entry {
        unsigned xKeyCode;
        bool down;
        double expiry;
    };
    void forgetExpired(double now);

    std::deque<Entry> entries_;
};

} // namespace kavo
