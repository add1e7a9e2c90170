#include "platform/linux/gst/GstAudioRecorder.h"

#include "platform/MainQueue.h"
#include "platform/linux/gst/GstBusHandler.h"
#include "platform/linux/gst/GstElements.h"
#include "platform/linux/gst/GstInit.h"
#include "platform/linux/gst/GstPointers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <gst/audio/audio.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kavo {

namespace {

constexpr int sampleRate = 24000;
constexpr int bitRate = 64000;
constexpr double minimumPower = -160;
// Small device buffers: the default (200 ms) would hold back the first
// buffer of a recording for that long after the key press.
constexpr gint64 bufferMicroseconds = 40000;
constexpr gint64 latencyMicroseconds = 5000;
constexpr GstClockTime levelInterval = 100 * GST_MSECOND;
// mp4mux writes the index only once the end of the stream reaches it.
constexpr GstClockTime finishBound = 2 * GST_SECOND;

// What the streaming threads measure and the main thread reads.
struct Meter {
    std::atomic<std::uint64_t> frames{0};
    std::atomic<unsigned> bytesPerFrame{0};
    std::atomic<double> power{minimumPower};
};

// The first present of these; FFmpeg's encoder ships with
// gstreamer1.0-libav, the other with plugins-bad.
const char* aacEncoder() {
    static const char* const found = []() -> const char* {
        for (const char* name : {"avenc_aac", "voaacenc"}) {
            if (GstElementFactory* factory = gst_element_factory_find(name)) {
                gst_object_unref(factory);
                return name;
            }
        }
        return nullptr;
    }();
    return found;
}

GstPadProbeReturn countFrames(GstPad*, GstPadProbeInfo* info, gpointer data) {
    Meter& meter = **static_cast<std::shared_ptr<Meter>*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        if (const unsigned bytesPerFrame = meter.bytesPerFrame)
            meter.frames += gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)) / bytesPerFrame;
    } else if (GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
               GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        GstAudioInfo audio;
        if (gst_audio_info_from_caps(&audio, caps))
            meter.bytesPerFrame = static_cast<unsigned>(GST_AUDIO_INFO_BPF(&audio));
    }
    return GST_PAD_PROBE_OK;
}

void countFramesAfter(GstElement* element, std::shared_ptr<Meter> meter) {
    GstPadPtr pad(gst_element_get_static_pad(element, "src"));
    gst_pad_add_probe(pad.get(),
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      countFrames, new std::shared_ptr<Meter>(std::move(meter)),
                      [](gpointer data) { delete static_cast<std::shared_ptr<Meter>*>(data); });
}

// The rms of the first channel in a `level` message, if it is one.
std::optional<double> levelPower(GstMessage* message) {
    const GstStructure* structure = gst_message_get_structure(message);
    if (!structure || !gst_structure_has_name(structure, "level")) return std::nullopt;
    const GValue* rms = gst_structure_get_value(structure, "rms");
    // `level` still posts a GValueArray, deprecated but the only way in.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (!rms || !G_VALUE_HOLDS(rms, g_value_array_get_type())) return std::nullopt;
    auto* channels = static_cast<GValueArray*>(g_value_get_boxed(rms));
    if (!channels || channels->n_values == 0) return std::nullopt;
    const double power = g_value_get_double(g_value_array_get_nth(channels, 0));
    G_GNUC_END_IGNORE_DEPRECATIONS
    // Digital silence comes as -inf or as -700 dB.
    return std::isnan(power) ? minimumPower : std::clamp(power, minimumPower, 0.0);
}

std::string errorText(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    std::string text = error ? error->message : "unknown error";
    if (debug) text += std::string(" (") + debug + ")";
    if (error) g_error_free(error);
    g_free(debug);
    return text;
}

// Why a pipeline refused to start: the error it posted, if it kept one.
std::string startFailure(GstElement* pipeline) {
    GstBusPtr bus(gst_element_get_bus(pipeline));
    GstMessagePtr error(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
    return "the recording could not start: " +
           (error ? errorText(error.get()) : std::string("the pipeline refused to play"));
}

// Keeps the meter's level up to date and reports, through `queue`, an error
// or an end the recorder did not ask for: either breaks the recording.
// stop() disowns its recording before it asks for the end, so the report of
// that end is ignored; ends and errors stay on the bus for stop() to wait on.
void watchBus(GstElement* pipeline, MainQueue& queue, std::shared_ptr<Meter> meter,
              std::function<void()> report) {
    setBusHandler(pipeline, [&queue, meter = std::move(meter),
                             report = std::move(report)](GstMessage* message) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ELEMENT:
            if (const auto power = levelPower(message)) meter->power = *power;
            return false;
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_EOS:
            queue.post(report);
            return true;
        default:
            return false;
        }
    });
}

// The recording's file descriptor, closed when the recording goes.
class OwnedFile {
public:
    OwnedFile() = default;
    explicit OwnedFile(int fd)
        : fd_(fd) {}
    OwnedFile(OwnedFile&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFile& operator=(OwnedFile&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~OwnedFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// The file is ours from the first byte: O_EXCL never takes over someone
// else's file, and 0600 holds from the start instead of after a chmod.
OwnedFile createOwnerOnly(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create " + file.string());
    return OwnedFile(fd);
}

} // namespace

struct GstAudioRecorder::Recording {
    std::uint64_t generation = 0;
    std::function<void()> onBroken;
    std::shared_ptr<Meter> meter = std::make_shared<Meter>();
    // Closed only after the pipeline, which writes to it, has stopped.
    OwnedFile file;
    GstPipelinePtr pipeline;
};

GstAudioRecorder::GstAudioRecorder(MainQueue& queue)
    : queue_(queue) {}

GstAudioRecorder::~GstAudioRecorder() {
    // Finish the file rather than leave it without its index.
    stop();
}

void GstAudioRecorder::warmUp() {
    initGstreamer();
    for (const char* factory : {"pulsesrc", "audioconvert", "audioresample", "capsfilter", "level",
                                aacEncoder(), "mp4mux", "fdsink"}) {
        if (!factory) continue;
        // Making an element loads its plugin and sets up its class; both
        // stay for the life of the process.
        if (GstElement* element = gst_element_factory_make(factory, nullptr))
            GstElementPtr loaded(GST_ELEMENT(gst_object_ref_sink(element)));
    }
}

void GstAudioRecorder::start(const std::filesystem::path& file, std::function<void()> onBroken) {
    if (recording_) stop();
    initGstreamer();
    const char* encoderName = aacEncoder();
    if (!encoderName)
        throw std::runtime_error("no AAC encoder is installed (avenc_aac from gstreamer1.0-libav, "
                                 "or voaacenc)");

    auto recording = std::make_unique<Recording>();
    recording->generation = ++generation_;
    recording->onBroken = std::move(onBroken);
    recording->pipeline.reset(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new("recorder"))));
    GstElement* pipeline = recording->pipeline.get();

    GstElement* source = addElement(pipeline, "pulsesrc");
    GstElement* convert = addElement(pipeline, "audioconvert");
    GstElement* resample = addElement(pipeline, "audioresample");
    GstElement* format = addElement(pipeline, "capsfilter");
    GstElement* level = addElement(pipeline, "level");
    GstElement* encoder = addElement(pipeline, encoderName);
    GstElement* muxer = addElement(pipeline, "mp4mux");
    GstElement* sink = addElement(pipeline, "fdsink");
    g_object_set(source, "buffer-time", bufferMicroseconds, "latency-time", latencyMicroseconds,
                 nullptr);
    GstCapsPtr caps(gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, sampleRate, "channels",
                                        G_TYPE_INT, 1, nullptr));
    g_object_set(format, "caps", caps.get(), nullptr);
    g_object_set(level, "interval", guint64{levelInterval}, "post-messages", TRUE, nullptr);
    g_object_set(encoder, "bitrate", bitRate, nullptr);
    linkElements({source, convert, resample, format, level, encoder, muxer, sink});
    countFramesAfter(format, recording->meter);

    watchBus(pipeline, queue_, recording->meter,
             lifetime_.guard([this, generation = recording->generation] { broken(generation); }));

    recording->file = createOwnerOnly(file);
    try {
        g_object_set(sink, "fd", recording->file.get(), nullptr);
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            throw std::runtime_error(startFailure(pipeline));
    } catch (...) {
        recording.reset();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
    recording_ = std::move(recording);
}

double GstAudioRecorder::currentTime() const {
    return recording_ ? static_cast<double>(recording_->meter->frames) / sampleRate : 0;
}

double GstAudioRecorder::averagePower() const {
    return recording_ ? recording_->meter->power.load() : minimumPower;
}

double GstAudioRecorder::stop() {
    if (!recording_) return 0;
    // Disowned first: whatever the pipeline reports from now on belongs to a
    // finished recording.
    auto recording = std::move(recording_);
    GstElement* pipeline = recording->pipeline.get();
    // The end is asked for from a thread of its own: a sound server that
    // stops answering holds the source's streaming thread, and the question
    // then waits for the server, however long that takes.
    std::thread asking([pipeline] { gst_element_send_event(pipeline, gst_event_new_eos()); });
    GstBusPtr bus(gst_element_get_bus(pipeline));
    GstMessagePtr end(gst_bus_timed_pop_filtered(
        bus.get(), finishBound, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    const double seconds = static_cast<double>(recording->meter->frames) / sampleRate;
    if (end && GST_MESSAGE_TYPE(end.get()) == GST_MESSAGE_EOS) {
        asking.join();
        return seconds;
    }
    g_warning("kavo: the recording ended without its end reaching the file; it may not play");
    // The question may still be waiting for the server: the pipeline is let
    // go off the main thread once it returns, and nothing of this recorder
    // is used from then on.
    recording->onBroken = nullptr;
    setBusHandler(pipeline, [](GstMessage*) { return false; });
    std::thread([asking = std::move(asking), recording = std::move(recording)]() mutable {
        asking.join();
        recording.reset();
    }).detach();
    return seconds;
}

void GstAudioRecorder::broken(std::uint64_t generation) {
    if (!recording_ || recording_->generation != generation) return;
    auto onBroken = std::move(recording_->onBroken);
    recording_.reset();
    if (onBroken) onBroken();
}

} // namespace kavo
