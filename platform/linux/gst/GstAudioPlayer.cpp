/*
 * Plays one file at a time through a playbin pipeline and drops it once it ends or fails. play()
 * stops any earlier playback, tags the new one with a fresh generation and installs a bus handler
 * that posts ended(generation), wrapped by lifetime_.guard, to the queue on EOS or error. ended()
 * resets only when the generation still matches, so a late report from a replaced playback does
 * nothing. duration() prerolls a separate pipeline into fakesink.
 */
#include "platform/linux/gst/GstAudioPlayer.h"

#include "platform/MainQueue.h"
#include "platform/linux/gst/GstBusHandler.h"
#include "platform/linux/gst/GstInit.h"
#include "platform/linux/gst/Playbin.h"

#include <exception>

namespace kavo {

namespace {

// A failed start of GStreamer becomes false here; the next call tries again.
bool initialised() {
    try {
        initGstreamer();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

struct GstAudioPlayer::Playback {
    std::uint64_t generation = 0;
    GstPipelinePtr pipeline;
};

GstAudioPlayer::GstAudioPlayer(MainQueue& queue)
    : queue_(queue) {}

GstAudioPlayer::~GstAudioPlayer() = default;

bool GstAudioPlayer::play(const std::filesystem::path& file) {
    stop();
    if (!initialised()) return false;
    // On any early return this pointer frees the pipeline, and playback_ stays empty because
    // stop() already ran.
    auto playback = std::make_unique<Playback>();
    playback->generation = ++generation_;
    playback->pipeline = makePlaybin(file, "autoaudiosink");
    if (!playback->pipeline) return false;
    GstElement* pipeline = playback->pipeline.get();
    if (!prerollPlaybin(pipeline)) return false;
    auto report = lifetime_.guard([this, generation = playback->generation] { ended(generation); });
    // Returning false drops every message after it is inspected, so the bus never fills up.
    setBusHandler(pipeline, [&queue = queue_, report](GstMessage* message) {
        const auto type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) queue.post(report);
        return false;
    });
    // An error between the preroll and the handler would go unreported.
    GstBusPtr bus(gst_element_get_bus(pipeline));
    if (GstMessagePtr(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR)) ||
        gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    // Stored only once PLAYING was accepted, so isPlaying() is true only for a started playback.
    playback_ = std::move(playback);
    return true;
}

void GstAudioPlayer::stop() {
    playback_.reset();
}

std::optional<double> GstAudioPlayer::duration(const std::filesystem::path& file) {
    if (!initialised()) return std::nullopt;
    // Nothing is heard: the length comes from the prerolled headers.
    const GstPipelinePtr pipeline = makePlaybin(file, "fakesink");
    if (!pipeline || !prerollPlaybin(pipeline.get())) return std::nullopt;
    // Example: a 2.5 s file reports 2500000000 ns, and dividing by GST_SECOND gives 2.5.
    gint64 nanoseconds = 0;
    if (!gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &nanoseconds) ||
        nanoseconds < 0)
        return std::nullopt;
    return static_cast<double>(nanoseconds) / GST_SECOND;
}

void GstAudioPlayer::ended(std::uint64_t generation) {
    if (playback_ && playback_->generation == generation) playback_.reset();
}

} // namespace kavo
