#pragma once

#include <functional>
#include <gst/gst.h>

namespace kavo {

// Hands every message `pipeline` posts to `keep`, on the thread that posts
// it, before the bus queues it: our adapters never run a GLib main loop, so
// reports reach the main thread through MainQueue::post from here. `keep`
// must be quick and thread-safe; it returns whether the message should stay
// on the bus for a later gst_bus_timed_pop (everything else is dropped, so
// a long recording does not pile up messages nobody reads).
void setBusHandler(GstElement* pipeline, std::function<bool(GstMessage*)> keep);

} // namespace kavo
