#include "platform/linux/gst/Playbin.h"

#include <chrono>

namespace kavo {

namespace {

constexpr std::chrono::milliseconds prerollBound{1000};

bool hasAudio(GstMessage* collectionMessage) {
    GstStreamCollection* collection = nullptr;
    gst_message_parse_stream_collection(collectionMessage, &collection);
    if (!collection) return false;
    bool audio = false;
    for (guint i = 0; i < gst_stream_collection_get_size(collection); ++i) {
        GstStream* stream = gst_stream_collection_get_stream(collection, i);
        if (gst_stream_get_stream_type(stream) & GST_STREAM_TYPE_AUDIO) audio = true;
    }
    gst_object_unref(collection);
    return audio;
}

} // namespace

GstPipelinePtr makePlaybin(const std::filesystem::path& file, const char* audioSink) {
    const auto make = [](const char* factory) {
        GstElement* element = gst_element_factory_make(factory, nullptr);
        return GstElementPtr(element ? GST_ELEMENT(gst_object_ref_sink(element)) : nullptr);
    };
    // playbin3, not playbin: on a truncated file playbin's decodebin often
    // swallows the demuxer's error and the preroll waits out its bound (33
    // of 40 tries here; playbin3: 1 of 40).
    GstElementPtr playbin = make("playbin3");
    GstElementPtr sink = make(audioSink);
    GstElementPtr videoSink = make("fakesink");
    gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
    if (!uri || !playbin || !sink || !videoSink) {
        g_free(uri);
        return nullptr;
    }
    // The playbin takes references of its own to the sinks.
    g_object_set(playbin.get(), "uri", uri, "audio-sink", sink.get(), "video-sink", videoSink.get(),
                 nullptr);
    g_free(uri);
    return GstPipelinePtr(playbin.release());
}

bool prerollPlaybin(GstElement* playbin) {
    using Clock = std::chrono::steady_clock;
    const GstStateChangeReturn change = gst_element_set_state(playbin, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_FAILURE) return false;
    // Read the bus rather than gst_element_get_state: an error ends the
    // wait at once, and the stream collection says whether there is audio.
    GstBusPtr bus(gst_element_get_bus(playbin));
    const auto deadline = Clock::now() + prerollBound;
    bool prerolled = change != GST_STATE_CHANGE_ASYNC;
    bool audio = false;
    for (;;) {
        const auto left = prerolled ? Clock::duration::zero() : deadline - Clock::now();
        if (left < Clock::duration::zero()) return false;
        GstMessagePtr message(gst_bus_timed_pop_filtered(
            bus.get(), std::chrono::duration_cast<std::chrono::nanoseconds>(left).count(),
            static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR |
                                        GST_MESSAGE_STREAM_COLLECTION)));
        if (!message) return prerolled && audio;
        switch (GST_MESSAGE_TYPE(message.get())) {
        case GST_MESSAGE_ERROR:
            return false;
        case GST_MESSAGE_STREAM_COLLECTION:
            audio = audio || hasAudio(message.get());
            break;
        case GST_MESSAGE_ASYNC_DONE:
            prerolled = true;
            break;
        default:
            // The filter is a bit mask: it lets every extended type through.
            break;
        }
    }
}

} // namespace kavo
