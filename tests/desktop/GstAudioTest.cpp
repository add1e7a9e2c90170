// The GStreamer recorder, player and start click against a real PulseAudio
// (scripts/desktop-harness, component audio): what is played into the null
// sink kavo_null comes back through its monitor, the default source. Speech
// is espeak-ng's, played with paplay. The files made are checked by decoding
// them with a pipeline of the test's own, not with the adapters under test.
//
// Timings are printed as figures and asserted only against generous bounds.
#include "platform/MainQueue.h"
#include "platform/linux/gst/GstAudioPlayer.h"
#include "platform/linux/gst/GstAudioRecorder.h"
#include "platform/linux/gst/GstBusHandler.h"
#include "platform/linux/gst/GstInit.h"
#include "platform/linux/gst/GstPointers.h"
#include "platform/linux/gst/GstSoundEffects.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::millisecondsSince;
using testsupport::permissions;
using testsupport::TempFolder;

void figure(const std::string& what, double milliseconds) {
    std::cout << "[ figure   ] " << what << ": " << milliseconds << " ms\n";
}

// How many of this process's file descriptors are open on `file`.
int openDescriptors(const std::filesystem::path& file) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == file) ++count;
    return count;
}

// A main loop the test turns by hand. post() may come from GStreamer's
// threads; tasks run only inside pumpUntil(), on the test's thread.
class PumpedQueue final : public MainQueue {
public:
    ~PumpedQueue() override {
        for (auto& thread : threads_)
            thread.join();
    }

    double uptime() const override {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    }
    void post(std::function<void()> task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        posted_.notify_all();
    }
    Timer after(double, std::function<void()>) override {
        ADD_FAILURE() << "the audio adapters use no timers";
        return {};
    }
    Timer every(double, std::function<void()>) override { return after(0, {}); }
    void background(std::function<void()> work) override { threads_.emplace_back(std::move(work)); }

    std::size_t pending() const {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }
    // Waits, without running anything, until a task has been posted.
    bool waitForPost(std::chrono::milliseconds bound) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, bound, [this] { return !tasks_.empty(); });
    }
    // Runs posted tasks until `done` holds or `bound` has passed; whether
    // `done` held. Polls often enough for the recorder's 100 ms meter.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
        const auto deadline = Clock::now() + bound;
        for (;;) {
            runPosted();
            if (done()) return true;
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
    }
    void pumpFor(std::chrono::milliseconds span) {
        pumpUntil([] { return false; }, span);
    }

private:
    void runPosted() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(tasks_);
        }
        for (auto& task : now)
            task();
    }

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
};

using Child = testsupport::ChildProcess;

int run(std::vector<std::string> arguments, bool quiet = false) {
    return testsupport::runProgram(std::move(arguments), quiet ? Child::Output::discardAll
                                                               : Child::Output::discard);
}

// A sound server of the test's own beside the harness's, which stays for
// the other tests; off the session bus, where the harness's server holds
// the name.
class SecondServer {
public:
    explicit SecondServer(const std::string& sink)
        : process_({"env", "-u", "DBUS_SESSION_BUS_ADDRESS",
                    "PULSE_RUNTIME_PATH=" + runtime_.path().string(), "pulseaudio",
                    "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket(),
                    "--load=module-null-sink sink_name=" + sink},
                   Child::Output::discardAll) {}

    Child& process() { return process_; }
    std::string address() const { return "unix:" + socket(); }
    bool answers() const {
        return run({"env", "PULSE_SERVER=" + address(), "pactl", "info"}, true) == 0;
    }

private:
    std::string socket() const { return (runtime_.path() / "native").string(); }

    const TempFolder runtime_;
    Child process_;
};

// What the test's own decoder makes of a recording.
struct Decoded {
    std::string error; // empty when the whole file decoded
    std::string codedCaps;
    int rate = 0, channels = 0, mpegVersion = 0;
    std::uint64_t frames = 0;
    double loudest = -1000;
    double seconds() const { return static_cast<double>(frames) / std::max(rate, 1); }
};

GstPadProbeReturn countDecodedFrames(GstPad*, GstPadProbeInfo* info, gpointer data) {
    *static_cast<std::uint64_t*>(data) +=
        gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)) / sizeof(float);
    return GST_PAD_PROBE_OK;
}

// The message's error text, if it is an error.
std::optional<std::string> errorOf(GstMessage* message) {
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR) return std::nullopt;
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    std::string text = error ? error->message : "error";
    g_clear_error(&error);
    return text;
}

// The rms of the first channel, if the message comes from `level`.
std::optional<double> levelOf(GstMessage* message) {
    const GstStructure* s = gst_message_get_structure(message);
    if (!s || !gst_structure_has_name(s, "level")) return std::nullopt;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    auto* rms = static_cast<GValueArray*>(g_value_get_boxed(gst_structure_get_value(s, "rms")));
    return g_value_get_double(g_value_array_get_nth(rms, 0));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

Decoded decode(const std::filesystem::path& file) {
    Decoded decoded;
    GError* error = nullptr;
    GstPipelinePtr pipeline(gst_parse_launch(
        ("filesrc location=\"" + file.string() +
         "\" ! qtdemux ! identity name=coded ! avdec_aac ! audioconvert ! "
         "audio/x-raw,format=F32LE,channels=1 ! level interval=50000000 post-messages=true ! "
         "fakesink name=out sync=false")
            .c_str(),
        &error));
    g_clear_error(&error);
    if (!pipeline) {
        decoded.error = "the decoder could not be built";
        return decoded;
    }
    GstElementPtr out(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
    GstPadPtr outPad(gst_element_get_static_pad(out.get(), "sink"));
    gst_pad_add_probe(outPad.get(), GST_PAD_PROBE_TYPE_BUFFER, countDecodedFrames, &decoded.frames,
                      nullptr);
    GstBusPtr bus(gst_element_get_bus(pipeline.get()));
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    for (;;) {
        GstMessagePtr message(gst_bus_timed_pop_filtered(
            bus.get(), 10 * GST_SECOND,
            static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR |
                                        GST_MESSAGE_ELEMENT)));
        if (!message) {
            decoded.error = "no end within 10 s";
            break;
        }
        if (const auto level = levelOf(message.get()))
            decoded.loudest = std::max(decoded.loudest, *level);
        if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ELEMENT) continue;
        decoded.error = errorOf(message.get()).value_or("");
        break;
    }
    GstElementPtr coded(gst_bin_get_by_name(GST_BIN(pipeline.get()), "coded"));
    GstPadPtr codedPad(gst_element_get_static_pad(coded.get(), "sink"));
    if (GstCapsPtr caps{gst_pad_get_current_caps(codedPad.get())}) {
        gchar* text = gst_caps_to_string(caps.get());
        decoded.codedCaps = text;
        g_free(text);
        const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
        gst_structure_get_int(s, "rate", &decoded.rate);
        gst_structure_get_int(s, "channels", &decoded.channels);
        gst_structure_get_int(s, "mpegversion", &decoded.mpegVersion);
    }
    return decoded;
}

class GstAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        speech_ = std::make_unique<TempFolder>();
        ASSERT_EQ(run({"espeak-ng", "-v", "da", "-w", speechFile().string(),
                       "Hej. Dette er en prøve af optageren i kavo flow."}),
                  0)
            << "espeak-ng could not make the speech (scripts/install-deps)";
    }
    static void TearDownTestSuite() { speech_.reset(); }
    static std::filesystem::path speechFile() { return speech_->path() / "speech.wav"; }

    void SetUp() override {
        ASSERT_EQ(run({"pactl", "info"}), 0)
            << "no sound server: run under scripts/desktop-harness (KAVO_HARNESS=audio)";
    }

    // Starts a recording of `name` and waits for its first buffer; the
    // delay from start() to it in milliseconds.
    // A recording on `server`, once it answers.
    void startRecordingOn(SecondServer& server, const std::string& name) {
        ASSERT_TRUE(server.process().started());
        ASSERT_TRUE(queue_.pumpUntil([&] { return server.answers(); }, 10s))
            << "the second sound server did not start";
        ::setenv("PULSE_SERVER", server.address().c_str(), 1);
        startRecording(name);
        ::unsetenv("PULSE_SERVER");
    }

    double startRecording(const std::string& name) {
        const auto started = Clock::now();
        recorder_.start(folder_.path() / name, [this] { ++broken_; });
        EXPECT_TRUE(queue_.pumpUntil([this] { return recorder_.currentTime() > 0; }, 5s))
            << "no audio arrived within 5 s";
        return millisecondsSince(started);
    }

    // Pumps for `span` and returns the loudest level seen.
    double loudestFor(std::chrono::milliseconds span) {
        double loudest = -1000;
        queue_.pumpUntil(
            [&] {
                loudest = std::max(loudest, recorder_.averagePower());
                return false;
            },
            span);
        return loudest;
    }

    // Plays the speech into the null sink while the queue is pumped; the
    // loudest level the recorder reported meanwhile.
    double loudestWhileSpeaking() {
        Child speaker({"paplay", "--device=kavo_null", speechFile().string()}, Child::Output::discard);
        EXPECT_TRUE(speaker.started());
        double loudest = -1000;
        EXPECT_TRUE(queue_.pumpUntil(
            [&] {
                loudest = std::max(loudest, recorder_.averagePower());
                return speaker.status().has_value();
            },
            20s));
        EXPECT_EQ(speaker.status(), 0) << "paplay failed";
        return loudest;
    }

    static inline std::unique_ptr<TempFolder> speech_;
    TempFolder folder_;
    PumpedQueue queue_;
    GstAudioRecorder recorder_{queue_};
    GstAudioPlayer player_{queue_};
    int broken_ = 0;
};

TEST_F(GstAudio, RecordsSpeechIntoAnOwnerOnlyAacFileThatPlaysBack) {
    const auto warming = Clock::now();
    GstAudioRecorder::warmUp();
    figure("warm-up", millisecondsSince(warming));

    const auto file = folder_.path() / "speech.m4a";
    figure("first start() to first buffer", startRecording("speech.m4a"));
    const auto firstBuffer = Clock::now();
    EXPECT_EQ(permissions(file), 0600u) << "already while recording";

    EXPECT_LT(loudestFor(400ms), -60) << "the keep-alive stream is silence";
    EXPECT_GT(loudestWhileSpeaking(), -40);
    // Back to silence once the meter has seen a whole quiet interval.
    queue_.pumpFor(300ms);
    EXPECT_LT(loudestFor(300ms), -60);

    const double elapsed = millisecondsSince(firstBuffer) / 1000;
    const double current = recorder_.currentTime();
    EXPECT_NEAR(current, elapsed, 0.5) << "samples counted against the clock";
    EXPECT_EQ(permissions(file), 0600u);

    const auto stopping = Clock::now();
    const double seconds = recorder_.stop();
    const double stopMs = millisecondsSince(stopping);
    figure("stop()", stopMs);
    EXPECT_LT(stopMs, 2500) << "stop waits at most 2 s for the file to end";
    EXPECT_GE(seconds, current);
    EXPECT_NEAR(seconds, current, 0.5);
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_EQ(recorder_.currentTime(), 0);
    EXPECT_EQ(permissions(file), 0600u);
    EXPECT_EQ(broken_, 0);

    const Decoded decoded = decode(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.mpegVersion, 4) << decoded.codedCaps;
    EXPECT_EQ(decoded.rate, 24000) << decoded.codedCaps;
    EXPECT_EQ(decoded.channels, 1) << decoded.codedCaps;
    EXPECT_NEAR(decoded.seconds(), seconds, 0.1) << "the file holds what was counted";
    EXPECT_GT(decoded.loudest, -40) << "the speech is in the file";
    const auto size = std::filesystem::file_size(file);
    EXPECT_LT(size, seconds * 64000 / 8 * 1.3) << "about 64 kbit/s";

    const auto duration = player_.duration(file);
    ASSERT_TRUE(duration.has_value());
    // The container's length follows the capture's timestamps, which run on
    // past the counted samples where a busy machine dropped some.
    EXPECT_NEAR(*duration, seconds, 0.3);
    ASSERT_TRUE(player_.play(file));
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_TRUE(queue_.pumpUntil([this] { return !player_.isPlaying(); },
                                 std::chrono::milliseconds(static_cast<int>(seconds * 1000)) + 3s))
        << "the player noticed the end";
}

TEST_F(GstAudio, EveryStartIsQuickAndReplacesTheRecordingBeforeIt) {
    GstAudioRecorder::warmUp();
    std::vector<double> delays;
    constexpr int starts = 5;
    for (int i = 0; i < starts; ++i) {
        // No stop() in between: each start must finish the one before.
        delays.push_back(startRecording("take" + std::to_string(i) + ".m4a"));
        queue_.pumpFor(200ms);
    }
    for (double delay : delays)
        figure("start() to first buffer", delay);
    EXPECT_LT(*std::max_element(delays.begin() + 1, delays.end()), 1000) << "generous bound";
    EXPECT_GT(recorder_.stop(), 0);

    for (int i = 0; i < starts; ++i) {
        SCOPED_TRACE("take " + std::to_string(i));
        const Decoded decoded = decode(folder_.path() / ("take" + std::to_string(i) + ".m4a"));
        EXPECT_EQ(decoded.error, "") << "each replaced recording was finished, not cut off";
        EXPECT_GT(decoded.seconds(), 0.1);
        EXPECT_LT(decoded.seconds(), 1.5);
    }
    EXPECT_EQ(recorder_.stop(), 0) << "idle";
    queue_.pumpFor(100ms);
    EXPECT_EQ(broken_, 0) << "replaced recordings are not broken ones";
}

TEST_F(GstAudio, WithoutASoundServerStartThrowsAndLeavesNoFile) {
    GstAudioRecorder::warmUp();
    const std::string server = "unix:" + (folder_.path() / "no-server").string();
    ASSERT_EQ(::setenv("PULSE_SERVER", server.c_str(), 1), 0);
    const auto file = folder_.path() / "never.m4a";
    const auto starting = Clock::now();
    EXPECT_ANY_THROW(recorder_.start(file, [this] { ++broken_; }));
    figure("failed start()", millisecondsSince(starting));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(recorder_.isRecording());

    GstSoundEffects sounds(queue_);
    sounds.recordingStarted(); // nothing to hear, nothing thrown
    ::unsetenv("PULSE_SERVER");
    queue_.pumpFor(200ms);
    EXPECT_EQ(broken_, 0) << "a start that threw reports nothing later";

    // The next start, with the server back, works.
    startRecording("after.m4a");
    EXPECT_GT(recorder_.stop(), 0);
}

// The sound server goes away mid-recording. It is a second server of the
// test's own, so the harness's one stays for the other tests.
TEST_F(GstAudio, ALostSoundServerIsReportedOnlyForTheRecordingStillRunning) {
    GstAudioRecorder::warmUp();
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "stopped before the report ran" : "still recording");
        SecondServer server("kavo_lost");
        broken_ = 0;
        ASSERT_NO_FATAL_FAILURE(
            startRecordingOn(server, stopFirst ? "lost-stopped.m4a" : "lost.m4a"));
        server.process().kill();
        if (stopFirst) {
            // The report is queued before stop() but runs after it.
            ASSERT_TRUE(queue_.waitForPost(3s)) << "the pipeline reported nothing";
            const auto stopping = Clock::now();
            recorder_.stop();
            EXPECT_LT(millisecondsSince(stopping), 2500);
            queue_.pumpFor(300ms);
            EXPECT_EQ(broken_, 0);
        } else {
            EXPECT_TRUE(queue_.pumpUntil([this] { return broken_ > 0; }, 3s));
            queue_.pumpFor(300ms);
            EXPECT_EQ(broken_, 1);
            EXPECT_FALSE(recorder_.isRecording());
            EXPECT_EQ(recorder_.stop(), 0);
        }
    }
}

// A sound server that stops answering (stopped, not gone) holds the
// source's streaming thread. stop() still returns within its bound; the
// pipeline and the file are let go once the server answers again.
TEST_F(GstAudio, AServerThatStopsAnsweringHoldsStopNoLongerThanItsBound) {
    GstAudioRecorder::warmUp();
    SecondServer server("kavo_frozen");
    ASSERT_NO_FATAL_FAILURE(startRecordingOn(server, "frozen.m4a"));
    queue_.pumpFor(300ms);

    ASSERT_EQ(kill(server.process().pid(), SIGSTOP), 0);
    // Should stop() wait for the server, the server wakes after 10 s, so
    // the test fails rather than hangs.
    std::promise<void> stopped;
    std::thread wake([pid = server.process().pid(), done = stopped.get_future()] {
        done.wait_for(10s);
        kill(pid, SIGCONT);
    });
    queue_.pumpFor(300ms);
    const auto stopping = Clock::now();
    recorder_.stop();
    const double stopMs = millisecondsSince(stopping);
    stopped.set_value();
    wake.join();
    figure("stop() with the server not answering", stopMs);
    EXPECT_LT(stopMs, 2500) << "stop waits at most 2 s for the file to end";
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_EQ(broken_, 0);

    // Once the server answers, the pipeline goes and closes the file.
    const auto file = folder_.path() / "frozen.m4a";
    EXPECT_TRUE(queue_.pumpUntil([&] { return openDescriptors(file) == 0; }, 10s))
        << "the recording still holds its file";
    // The next recording, on the harness's server, is not held up.
    figure("the next start() to its first buffer", startRecording("after.m4a"));
    recorder_.stop();
    EXPECT_EQ(decode(folder_.path() / "after.m4a").error, "");
}

TEST_F(GstAudio, PlayerRefusesWhatItCannotPlay) {
    startRecording("whole.m4a");
    queue_.pumpFor(500ms);
    recorder_.stop();
    const std::string whole = testsupport::readFile(folder_.path() / "whole.m4a");
    ASSERT_EQ(decode(folder_.path() / "whole.m4a").error, "");

    struct Case {
        const char* name;
        std::optional<std::string> content; // none: no file at all
    };
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const Case cases[] = {
        {"missing.m4a", std::nullopt},
        {"empty.m4a", ""},
        {"noise.m4a", noise},
        {"text.m4a", "not audio at all\n"},
        // Cut off before mp4mux wrote its index, as after a crash.
        {"truncated.m4a", whole.substr(0, whole.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder_.path() / c.name;
        if (c.content) testsupport::writeFile(file, *c.content);
        const auto starting = Clock::now();
        EXPECT_FALSE(player_.play(file));
        const double playMs = millisecondsSince(starting);
        figure(std::string("play() refusing ") + c.name, playMs);
        EXPECT_LT(playMs, 1500) << "the preroll is bounded";
        EXPECT_FALSE(player_.isPlaying());
        EXPECT_EQ(player_.duration(file), std::nullopt);
    }
    // The whole file still plays, and stop() ends it at once.
    ASSERT_TRUE(player_.play(folder_.path() / "whole.m4a"));
    player_.stop();
    EXPECT_FALSE(player_.isPlaying());
}

// Every message holds its element: one the bus handler drops but never
// frees would keep the whole pipeline, encoder and all, alive for good
// (half a megabyte per recording).
TEST(GstBusHandler, MessagesItDropsDoNotKeepThePipelineAlive) {
    initGstreamer();
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(
        "audiotestsrc num-buffers=50 ! level name=meter interval=10000000 ! fakesink sync=false",
        &error);
    ASSERT_TRUE(pipeline) << (error ? error->message : "");
    setBusHandler(pipeline, [](GstMessage* message) {
        return GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    });
    ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    GstBusPtr bus(gst_element_get_bus(pipeline));
    GstMessagePtr end(gst_bus_timed_pop_filtered(bus.get(), 10 * GST_SECOND, GST_MESSAGE_EOS));
    ASSERT_TRUE(end) << "the test pipeline did not finish";
    end.reset();
    bus.reset();
    gst_element_set_state(pipeline, GST_STATE_NULL);
    GstElementPtr meter(gst_bin_get_by_name(GST_BIN(pipeline), "meter"));
    // Ours, and the bin's for its child, and nothing else.
    EXPECT_EQ(GST_OBJECT_REFCOUNT_VALUE(pipeline), 1);
    EXPECT_EQ(GST_OBJECT_REFCOUNT_VALUE(meter.get()), 2) << "level messages still hold the meter";
    meter.reset();
    gst_object_unref(pipeline);
}

TEST_F(GstAudio, StartClickIsHeardAndTheNextOneTooWithoutBlocking) {
    GstSoundEffects sounds(queue_);
    sounds.prepare();
    startRecording("click.m4a");
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        ASSERT_TRUE(queue_.pumpUntil([this] { return recorder_.averagePower() < -60; }, 2s))
            << "silence before the click";
        const auto calling = Clock::now();
        sounds.recordingStarted();
        const double callMs = millisecondsSince(calling);
        figure("recordingStarted()", callMs);
        EXPECT_LT(callMs, 500) << "generous bound";
        EXPECT_TRUE(queue_.pumpUntil([this] { return recorder_.averagePower() > -40; }, 2s))
            << "the click was not heard";
    }
    recorder_.stop();
}

} // namespace
} // namespace kavo
