#include "platform/linux/gst/GstBusHandler.h"

#include "platform/linux/gst/GstPointers.h"

namespace kavo {

namespace {

using Handler = std::function<bool(GstMessage*)>;

// A sync handler that drops a message owns it: the bus does not unref it.
// Every message holds a reference to the element that posted it, so one
// left alive keeps the whole pipeline (and the encoder's ~0.5 MB) alive.
GstBusSyncReply handle(GstBus*, GstMessage* message, gpointer data) {
    if ((*static_cast<Handler*>(data))(message)) return GST_BUS_PASS;
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void release(gpointer data) {
    delete static_cast<Handler*>(data);
}

} // namespace

void setBusHandler(GstElement* pipeline, std::function<bool(GstMessage*)> keep) {
    GstBusPtr bus(gst_element_get_bus(pipeline));
    gst_bus_set_sync_handler(bus.get(), handle, new Handler(std::move(keep)), release);
}

} // namespace kavo
