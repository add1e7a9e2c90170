/*
 * Plays a short click, synthesised in code, through a GStreamer pipeline when recording starts.
 * makeClick builds appsrc → audioconvert → audioresample → autoaudiosink, pushes the whole click
 * as one buffer followed by end of stream, and leaves the pipeline prerolling in PAUSED as ready_.
 * recordingStarted moves ready_ into playing_, sets it PLAYING, then posts a prepare so the next
 * click gets made. Each click carries an id. Its bus handler posts ended(id) to the queue on end
 * of stream or error, and ended drops that pipeline from ready_ or playing_.
 */
#include "platform/linux/gst/GstSoundEffects.h"

#include "platform/MainQueue.h"
#include "platform/linux/gst/GstBusHandler.h"
#include "platform/linux/gst/GstElements.h"
#include "platform/linux/gst/GstInit.h"
#include "platform/linux/gst/GstPointers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <gst/app/gstappsrc.h>
#include <numbers>
#include <vector>

namespace kavo {

namespace {

// The caps set on the appsrc in makeClick declare this same rate, so the two change together.
constexpr int clickRate = 48000;
// At 48000 Hz this gives 0.08 × 48000 = 3840 samples, and the buffer's duration is set from it
// too.
constexpr double clickSeconds = 0.08;

// A short, bright tick: a 1.8 kHz tone with a 2 ms rise (no pop at the
// start) dying away with a 15 ms time constant, at half of full scale.
const std::vector<std::int16_t>& clickSamples() {
    // Computed once, on the first call, by the immediately invoked lambda; C++ makes this static
    // initialisation thread-safe.
    static const std::vector<std::int16_t> samples = [] {
        constexpr double frequency = 1800, rise = 0.002, decay = 0.015, amplitude = 0.5;
        std::vector<std::int16_t> made(static_cast<std::size_t>(clickRate * clickSeconds));
        for (std::size_t i = 0; i < made.size(); ++i) {
            const double t = static_cast<double>(i) / clickRate;
            // A linear rise reaches 1 at t = 2 ms and is multiplied by the decay. At the buffer's
            // end exp(-0.08/0.015) ≈ 0.005, so the tail is nearly silent.
            const double envelope = std::min(1.0, t / rise) * std::exp(-t / decay);
            // The magnitude stays at most 32767 × 0.5 ≈ 16384 because the envelope and the sine
            // never exceed 1, so the cast to int16 cannot overflow.
            made[i] = static_cast<std::int16_t>(32767 * amplitude * envelope *
                                                std::sin(2 * std::numbers::pi * frequency * t));
        }
        return made;
    }();
    return samples;
}

// Each click gets a fresh buffer holding a copy of the shared samples; gst_app_src_push_buffer
// takes ownership of it.
GstBuffer* clickBuffer() {
    const auto& samples = clickSamples();
    const gsize size = samples.size() * sizeof(samples[0]);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    gst_buffer_fill(buffer, 0, samples.data(), size);
    GST_BUFFER_PTS(buffer) = 0;
    // 0.08 × GST_SECOND gives a duration of 80,000,000 ns.
    GST_BUFFER_DURATION(buffer) = static_cast<GstClockTime>(clickSeconds * GST_SECOND);
    return buffer;
}

} // namespace

// The id lets an ended report find its pipeline. GstPipelineRelease brings the pipeline to NULL
// before unreffing it.
struct GstSoundEffects::Click {
    std::uint64_t id = 0;
    GstPipelinePtr pipeline;
};

GstSoundEffects::GstSoundEffects(MainQueue& queue)
    : queue_(queue) {}

GstSoundEffects::~GstSoundEffects() = default;

// Makes a click only when none is ready. makeClick returns null on failure, so ready_ can stay
// empty and the next call tries again.
void GstSoundEffects::prepare() {
    if (!ready_) ready_ = makeClick();
}

void GstSoundEffects::recordingStarted() {
    // Also covers a caller that never called prepare: the first click is then built here, at the
    // cost of starting later.
    prepare();
    if (!ready_) return;
    auto click = std::move(ready_);
    // If PLAYING fails, the click is not kept and its pipeline is released when `click` goes out
    // of scope.
    if (gst_element_set_state(click->pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
        playing_.push_back(std::move(click));
    // The next one is readied after this key press has been handled.
    queue_.post(lifetime_.guard([this] { prepare(); }));
}

std::unique_ptr<GstSoundEffects::Click> GstSoundEffects::makeClick() {
    try {
        initGstreamer();
        auto click = std::make_unique<Click>();
        // Ids start at 1 and only grow, so a stale report cannot match a newer click.
        click->id = ++lastId_;
        // gst_object_ref_sink takes the floating reference, so the handle becomes the sole owner.
        click->pipeline.reset(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new("click"))));
        GstElement* pipeline = click->pipeline.get();
        GstElement* source = addElement(pipeline, "appsrc");
        GstElement* convert = addElement(pipeline, "audioconvert");
        GstElement* resample = addElement(pipeline, "audioresample");
        GstElement* sink = addElement(pipeline, "autoaudiosink");
        linkElements({source, convert, resample, sink});
        GstCapsPtr caps(gst_caps_new_simple(
            "audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
            "rate", G_TYPE_INT, clickRate, "channels", G_TYPE_INT, 1, nullptr));
        // Time format makes the appsrc read the buffer's PTS and duration as times.
        g_object_set(source, "caps", caps.get(), "format", GST_FORMAT_TIME, nullptr);
        // Captures the id, not the Click, so a report arriving after the click is gone matches
        // nothing and does nothing.
        auto report = lifetime_.guard([this, id = click->id] { ended(id); });
        setBusHandler(pipeline, [&queue = queue_, report](GstMessage* message) {
            const auto type = GST_MESSAGE_TYPE(message);
            // The handler only posts to the queue, so ended runs from the queue rather than inside
            // the bus callback.
            if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) queue.post(report);
            return false;
        });
        // PAUSED returns at once and prerolls in the background; the sound
        // server then holds the click ready until PLAYING.
        if (gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            return nullptr;
        auto* appSource = GST_APP_SRC(source);
        // Pushed after the PAUSED request, so this buffer is what the sink prerolls on.
        gst_app_src_push_buffer(appSource, clickBuffer());
        // The single buffer is followed by end of stream; the EOS reaching the bus after playback
        // is what frees the click.
        gst_app_src_end_of_stream(appSource);
        return click;
    } catch (const std::exception&) {
        // A missing click is no reason to fail a recording.
        return nullptr;
    }
}

void GstSoundEffects::ended(std::uint64_t id) {
    // ready_ is checked too, because an error can end a prerolled click before it ever plays.
    if (ready_ && ready_->id == id) ready_.reset();
    std::erase_if(playing_, [id](const auto& click) { return click->id == id; });
}

} // namespace kavo
