#pragma once

namespace kavo {

// While the pointer moves, the monitor reads where it is at most this often
// (seconds), not at each of the device's 125 to 1000 events a second: every
// read wakes the process and asks the display server. Samples this far apart
// recognise the same shakes and circles as samples a millisecond apart; the
// engine's tests hold the two side by side.
inline constexpr double motionSampleInterval = 0.020;

} // namespace kavo
