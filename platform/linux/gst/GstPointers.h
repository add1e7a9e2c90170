#pragma once

// Owning handles for GStreamer objects. Included by the GStreamer adapters'
// sources only, so nobody else sees GStreamer headers.
#include <gst/gst.h>
#include <memory>

namespace kavo {

struct GstObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GstMessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct GstCapsUnref {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
// A pipeline is brought to NULL before its last reference goes: GStreamer
// refuses to free a running element, and NULL also joins its streaming
// threads, so nothing of it outlives the handle.
struct GstPipelineRelease {
    void operator()(GstElement* pipeline) const {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
};

using GstElementPtr = std::unique_ptr<GstElement, GstObjectUnref>;
using GstBusPtr = std::unique_ptr<GstBus, GstObjectUnref>;
using GstPadPtr = std::unique_ptr<GstPad, GstObjectUnref>;
using GstMessagePtr = std::unique_ptr<GstMessage, GstMessageUnref>;
using GstCapsPtr = std::unique_ptr<GstCaps, GstCapsUnref>;
using GstPipelinePtr = std::unique_ptr<GstElement, GstPipelineRelease>;

} // namespace kavo
