// Whole dictations on the harness's desktop, with every real adapter the
// program uses: the test's "user" holds and taps Alt with XTest while
// espeak-ng speech plays into the null sink the recorder listens to; a
// local server stands in for OpenAI; the text lands (or does not) in a Qt
// window of another process, which reports each change of its fields.
#include "app/DesktopApp.h"
#include "dictation/AppStore.h"
#include "dictation/ui/CapsuleWidget.h"
#include "tests/desktop/QtApplicationFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LocalOpenAI.h"
#include "tests/support/QtPump.h"
#include "tests/support/TempFolder.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include "tests/support/XTestUser.h"

namespace kavo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Child = testsupport::ChildProcess;
using Phase = AppStore::Phase;

using testsupport::pumpFor;
using testsupport::pumpUntil;
using User = testsupport::XTestUser;
constexpr unsigned altLeft = User::altLeft;
constexpr unsigned escape = User::escape;

constexpr const char* transcript = "hej fra testen";
constexpr const char* rewritten = "Hej fra testen.";

// Holds replies back until opened; opens itself when the test ends early,
// so the server's thread is never left waiting.
class Gate {
public:
    ~Gate() { open(); }
    std::shared_future<void> future() const { return future_; }
    void open() {
        if (!opened_) promise_.set_value();
        opened_ = true;
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
    bool opened_ = false;
};

class DictationEndToEnd : public testsupport::QtApplicationFixture {
protected:
    static void SetUpTestSuite() {
        QtApplicationFixture::SetUpTestSuite();
        speech_ = new testsupport::TempFolder;
        const int made = testsupport::runProgram(
            {"espeak-ng", "-v", "da", "-s", "150", "-w", speechFile().string(),
             "Hej. Dette er en prøve af diktering på skrivebordet."});
        ASSERT_EQ(made, 0) << "espeak-ng could not make the speech (scripts/install-deps)";
    }
    static void TearDownTestSuite() {
        delete speech_;
        speech_ = nullptr;
    }
    static fs::path speechFile() { return speech_->path() / "speech.wav"; }

    void SetUp() override {
        QtApplicationFixture::SetUp();
        ASSERT_TRUE(user_.ready());
        login_ = std::make_unique<Child>(std::vector<std::string>{KAVO_STAND_IN_LOGIN},
                                         Child::Output::discard);
        ASSERT_TRUE(pumpUntil([this] { return !askLogin("Counts").empty(); }, 5s))
            << "the stand-in for logind did not come up";
        openAI_.answerDictation(transcript, rewritten);
        desktop_ = std::make_unique<DesktopApp>(DesktopApp::Options{
            .applicationSupport = data_.path(), .openAIBaseURL = openAI_.baseURL()});
        ASSERT_TRUE(session().shortcutReady()) << session().shortcutIssue().value_or("");
        session().store().saveKey("sk-test-end-to-end-dictation");
        ASSERT_TRUE(pumpUntil([this] { return session().store().hasKey(); }, 10s))
            << session().store().apiStatus() << " / " << session().store().error().value_or("");

        fields_ = std::make_unique<Child>(std::vector<std::string>{KAVO_FOCUS_FIELDS_WINDOW});
        const auto ready = fields_->readLine();
        ASSERT_TRUE(ready && ready->starts_with("ready ")) << ready.value_or("<nothing>");
        fieldsWindow_ = std::stoul(ready->substr(6), nullptr, 16);
        // The window manager gives the new window the focus.
        ASSERT_TRUE(pumpUntil([&] { return user_.focusWindow() == fieldsWindow_; }, 5s));
        ASSERT_TRUE(fields_->command("report"));
        ASSERT_TRUE(fields_->command("plain"));
    }
    void TearDown() override {
        fields_.reset();
        desktop_.reset();
        login_.reset();
    }

    // Calls a method of the stand-in for logind's test interface over the
    // system bus; its answer as gdbus prints it, empty on failure.
    static std::string askLogin(const std::string& method, const std::string& argument = "") {
        std::vector<std::string> command{"gdbus", "call", "--system", "--dest",
                                         "org.freedesktop.login1", "--object-path",
                                         "/org/freedesktop/login1", "--method",
                                         "org.kavo.LoginStandIn." + method};
        if (!argument.empty()) command.push_back(argument);
        Child gdbus(command);
        return gdbus.readLine(5s).value_or("");
    }
    // Sleep inhibitors held now and let go of since the stand-in started.
    static std::pair<unsigned, unsigned> heldAndReleased() {
        unsigned waiting = 0, held = 0, released = 0;
        std::sscanf(askLogin("Counts").c_str(), "(uint32 %u, uint32 %u, uint32 %u)", &waiting,
                    &held, &released);
        return {held, released};
    }

    AppStore& session() { return desktop_->session(); }

    // The next change of a field the window reports: "<field> <text>".
    std::optional<std::string> nextChange(std::chrono::milliseconds bound) {
        std::optional<std::string> line;
        const auto deadline = Clock::now() + bound;
        // Keep the session's loop turning while waiting: it serves the
        // clipboard the window reads from.
        while (!line && Clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            line = fields_->readLine(5ms);
        }
        if (!line || !line->starts_with("changed ")) return line;
        // "changed <field> <seconds> <text>" without the time.
        const auto field = line->find(' ', 8);
        const auto text = line->find(' ', field + 1);
        return line->substr(8, field - 8) + " " + line->substr(text + 1);
    }

    // Holds Alt while the speech plays, and lets go.
    void holdAltWhileSpeaking() {
        user_.press(altLeft);
        ASSERT_TRUE(pumpUntil([this] { return session().phase() == Phase::recording; }, 3s))
            << "status: " << session().status()
            << " error: " << session().store().error().value_or("");
        Child speaker({"paplay", "--device=kavo_null", speechFile().string()},
                      Child::Output::discard);
        pumpUntil([&] { return speaker.status().has_value(); }, 8s);
        pumpFor(200ms);
        user_.release(altLeft);
        ASSERT_TRUE(pumpUntil([this] { return session().phase() != Phase::recording; }, 2s));
    }
    // A quick tap. The user's hand does not wait for the program: both
    // strokes reach the server before the loop handles the first.
    void tapAlt() {
        user_.press(altLeft);
        std::this_thread::sleep_for(60ms);
        user_.release(altLeft);
    }
    bool finished() {
        return pumpUntil([this] { return session().phase() == Phase::idle; }, 20s);
    }
    std::vector<testsupport::Received> requestsTo(const std::string& path) {
        std::vector<testsupport::Received> found;
        for (auto& request : openAI_.received())
            if (request.path == path) found.push_back(request);
        return found;
    }
    std::vector<fs::path> audioFiles() {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(session().store().files().audio(), error))
            files.push_back(entry.path());
        return files;
    }

    static inline testsupport::TempFolder* speech_ = nullptr;
    testsupport::TempFolder data_;
    testsupport::LocalOpenAI openAI_;
    User user_;
    std::unique_ptr<DesktopApp> desktop_;
    std::unique_ptr<Child> fields_;
    std::unique_ptr<Child> login_;
    unsigned long fieldsWindow_ = 0;
};

TEST_F(DictationEndToEnd, HoldingAltWhileSpeakingPutsTheTextInTheField) {
    holdAltWhileSpeaking();
    const auto change = nextChange(20s);
    ASSERT_TRUE(change) << "status: " << session().status();
    EXPECT_EQ(*change, std::string("plain Hej med dig, verden") + rewritten);
    ASSERT_TRUE(finished());
    EXPECT_EQ(session().status(), std::string("Sendt til tekstfelt · også klar med Ctrl+V"));

    const auto uploads = requestsTo("/v1/audio/transcriptions");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].header("Authorization"), "Bearer sk-test-end-to-end-dictation");
    // The recording went up whole: an MPEG-4 file of several seconds of
    // 64 kbit/s AAC, not a header alone.
    std::string audio;
    for (const auto& part : openAI_.lastParts())
        if (part.name == "file") audio = part.content;
    EXPECT_EQ(audio.substr(4, 4), "ftyp");
    EXPECT_GT(audio.size(), 20'000u);
    EXPECT_EQ(requestsTo("/v1/responses").size(), 1u);

    const auto& history = session().store().history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_TRUE(history[0].inserted);
    EXPECT_EQ(history[0].text, rewritten);
    EXPECT_GT(history[0].duration, 2.0);
    ASSERT_TRUE(history[0].audioFile);
    EXPECT_TRUE(fs::exists(session().store().files().audio() / *history[0].audioFile));
    EXPECT_EQ(session().store().usage().size(), 2u) << "the transcription and the rewrite";
}

TEST_F(DictationEndToEnd, TappingTwiceRecordsBetweenTheTaps) {
    tapAlt();
    ASSERT_TRUE(pumpUntil([this] { return session().phase() == Phase::recording; }, 3s));
    pumpFor(1500ms);
    EXPECT_EQ(session().phase(), Phase::recording)
        << "a tap keeps recording; " << session().status() << " / "
        << session().store().error().value_or("");
    // The capsule shows without taking the keyboard from the field.
    EXPECT_TRUE(desktop_->capsule().isVisible());
    EXPECT_EQ(user_.focusWindow(), fieldsWindow_);
    // What the user sees, kept under the build tree to look at.
    fs::create_directories("screenshots");
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen->virtualGeometry();
    EXPECT_TRUE(screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height())
                    .save("screenshots/recording.png"));
    tapAlt();
    const auto change = nextChange(20s);
    ASSERT_TRUE(change) << "status: " << session().status();
    EXPECT_EQ(*change, std::string("plain Hej med dig, verden") + rewritten);
    ASSERT_TRUE(finished());
    ASSERT_EQ(session().store().history().size(), 1u);
    EXPECT_TRUE(session().store().history()[0].inserted);
}

TEST_F(DictationEndToEnd, EscapeThrowsTheRecordingAway) {
    tapAlt();
    ASSERT_TRUE(pumpUntil([this] { return session().phase() == Phase::recording; }, 3s));
    pumpFor(800ms);
    EXPECT_EQ(audioFiles().size(), 1u) << "recording into its file";
    user_.press(escape);
    user_.release(escape);
    ASSERT_TRUE(pumpUntil([this] { return session().phase() == Phase::idle; }, 3s));
    EXPECT_EQ(session().status(), "Optagelse annulleret · klar igen");
    pumpFor(500ms);
    EXPECT_TRUE(openAI_.received().empty());
    EXPECT_TRUE(audioFiles().empty());
    EXPECT_TRUE(session().store().history().empty());
}

TEST_F(DictationEndToEnd, APasswordFieldGetsTheTextOnlyOnTheClipboard) {
    ASSERT_TRUE(fields_->command("password"));
    pumpFor(300ms);
    holdAltWhileSpeaking();
    ASSERT_TRUE(finished());
    // Usually the field is known for a password field when the recording
    // starts. On a busy machine the accessibility lookup can run out of its
    // time then and the paste-time look refuses instead, adding its reason;
    // either way nothing is typed into the field.
    EXPECT_EQ(session().status().rfind("Kopieret · indsæt med Ctrl+V", 0), 0u) << session().status();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), rewritten);
    EXPECT_EQ(nextChange(500ms), std::nullopt) << "no field changed";
    ASSERT_EQ(session().store().history().size(), 1u);
    EXPECT_FALSE(session().store().history()[0].inserted);
}

TEST_F(DictationEndToEnd, FocusMovedDuringProcessingKeepsTheTextOutOfTheField) {
    Gate gate;
    openAI_.answerDictation(transcript, rewritten, gate.future());
    holdAltWhileSpeaking();
    ASSERT_EQ(session().phase(), Phase::processing);
    // The user goes on working while the transcription is under way.
    ASSERT_TRUE(fields_->command("password"));
    pumpFor(300ms);
    gate.open();
    ASSERT_TRUE(finished());
    EXPECT_NE(session().status().find("Fokus ændret"), std::string::npos) << session().status();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), rewritten);
    EXPECT_EQ(nextChange(500ms), std::nullopt) << "no field changed";
    ASSERT_EQ(session().store().history().size(), 1u);
    EXPECT_FALSE(session().store().history()[0].inserted);
}

} // namespace
} // namespace kavo

namespace kavo {
namespace {

// Terminals take a paste chord of their own: xterm pastes the PRIMARY
// selection with Shift+Insert, others the clipboard with Ctrl+Shift+V (here
// an xterm taught that chord and named like such a terminal). What the
// terminal receives is written to a file by the program running in it.
TEST_F(DictationEndToEnd, TerminalsGetTheTextThroughTheirOwnPasteChord) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"xterm", {}},
        {"Ctrl+Shift+V terminal",
         {"-class", "kitty", "-xrm",
          "*VT100.translations: #override Shift Ctrl <Key>V: insert-selection(CLIPBOARD)"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path typed = data_.path() / ("typed-" + std::to_string(n++));
        std::vector<std::string> command{"xterm"};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const std::string bytes = std::to_string(std::string(rewritten).size());
        command.insert(command.end(), {"-e", "sh", "-c",
                                       "stty -icanon -echo; head -c " + bytes + " > " +
                                           typed.string()});
        Child terminal(command, Child::Output::discardAll);
        ASSERT_TRUE(pumpUntil(
            [&] { return user_.focusWindow() != fieldsWindow_ && user_.focusWindow() > 1; }, 5s));
        pumpFor(300ms);

        holdAltWhileSpeaking();
        ASSERT_TRUE(finished());
        EXPECT_TRUE(pumpUntil([&] { return terminal.status().has_value(); }, 5s))
            << "the terminal got too little: " << session().status();
        EXPECT_EQ(testsupport::readFile(typed), rewritten);
        EXPECT_EQ(session().status().find("Sendt til tekstfelt"), 0u) << session().status();
    }
}

TEST_F(DictationEndToEnd, SleepWaitsForTheRecordingToBeThrownAway) {
    tapAlt();
    ASSERT_TRUE(pumpUntil([this] { return session().phase() == Phase::recording; }, 3s));
    EXPECT_TRUE(pumpUntil([] { return heldAndReleased() == std::pair(1u, 0u); }, 3s))
        << "sleep is held off while recording";
    askLogin("PrepareForSleep", "true");
    ASSERT_TRUE(pumpUntil([this] { return session().phase() == Phase::idle; }, 3s));
    EXPECT_EQ(session().status(), "Optagelse annulleret · klar igen");
    EXPECT_TRUE(pumpUntil([] { return heldAndReleased() == std::pair(0u, 1u); }, 3s))
        << "and let go once the recording is gone";
    EXPECT_TRUE(audioFiles().empty());
    EXPECT_TRUE(openAI_.received().empty());
}

} // namespace
} // namespace kavo
