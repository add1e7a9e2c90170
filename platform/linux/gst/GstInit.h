#pragma once

namespace kavo {

// Initialises GStreamer once per process, from any thread; later calls
// return at once. Throws when GStreamer cannot start (the error stays
// retryable).
void initGstreamer();

} // namespace kavo
