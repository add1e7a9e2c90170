#include "platform/linux/gst/GstBusHandler.h"

#include "platform/linux/gst/GstPointers.h"

namespace kavo {

namespace {

using Handler = std::function<bool(GstMessage*)>;

GstBusSyncReply handle(GstBus*, GstMessage* message, gpointer data) {
    return (*static_cast<Handler*>(data))(message) ? GST_BUS_PASS : GST_BUS_DROP;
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
