// Gestures on the harness's desktop with every real adapter the program
// uses: the test's "user" draws shakes with XTest motion on the root window;
// the app behind them is an xterm started from a desktop file in the
// harness's data folder. What the user would see is read back from the X
// server: the active window, the hidden state, where windows are, the toast.
#include "app/DesktopApp.h"
#include "dictation/AppStore.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11Properties.h"
#include "tests/desktop/QtApplicationFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtPump.h"
#include "tests/support/TempFolder.h"
#include "trakko/TrakkoController.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Child = testsupport::ChildProcess;
using testsupport::pumpFor;
using testsupport::pumpUntil;

const std::string fixture = "dev.kavo.Fixture";
constexpr const char* fixtureName = "Kavo Fixture";
// The harness's screen: two monitors side by side.
constexpr int monitorWidth = 1920;

fs::path applications() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    return fs::path(dataHome ? dataHome : "") / "applications";
}

// The desktop file is in place before GIO first reads the folders.
class FixtureApp : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(std::getenv("XDG_DATA_HOME"), nullptr) << "run under scripts/desktop-harness";
        testsupport::writeFile(
            applications() / (fixture + ".desktop"),
            "[Desktop Entry]\nType=Application\nName=" + std::string(fixtureName) +
                "\nExec=xterm -name kavofixture -class KavoFixture"
                "\nStartupWMClass=KavoFixture\n");
    }
};

[[maybe_unused]] ::testing::Environment* const fixtureApp =
    ::testing::AddGlobalTestEnvironment(new FixtureApp);

class GestureEndToEnd : public testsupport::QtApplicationFixture {
protected:
    void SetUp() override {
        QtApplicationFixture::SetUp();
        ASSERT_NE(user_, nullptr);
        desktop_ = std::make_unique<DesktopApp>(DesktopApp::Options{
            .applicationSupport = data_.path(), .openAIBaseURL = "http://127.0.0.1:9"});
        TrakkoStore& store = trakko().store();
        store.setEnabled(true);
        store.setSensitivity(1);
        store.setIgnoredBundleIDs({});
        store.motion.shortcuts.clear();
        store.motion.hideOnRepeat = true;
        store.saveMotion();
        store.setBinding(Gesture::shake, GestureAction::withBundleID(fixture), true);
        store.setMoveToPointerScreen(true);
        // Counts the actions gestures set off, ahead of the program's own hook.
        trakko().beforeAction = [this, programs = std::move(trakko().beforeAction)] {
            ++actions_;
            if (programs) programs();
        };
    }
    void TearDown() override {
        trakko().shutdown();
        desktop_.reset();
        for (const unsigned long window : fixtureWindows())
            if (auto pid = properties_.cardinal(window, "_NET_WM_PID"); pid && *pid > 0)
                ::kill(static_cast<pid_t>(*pid), SIGTERM);
        pumpUntil([this] { return fixtureWindows().empty(); }, 3s);
        if (user_) XCloseDisplay(user_);
    }

    TrakkoController& trakko() { return desktop_->session().trakko(); }

    void moveTo(int x, int y) {
        XTestFakeMotionEvent(user_, -1, x, y, 0);
        XFlush(user_);
    }
    // Three quick swings of 200 points and the turn back, a sample every
    // 8 ms. The server spaces the samples (XTest's delay), so the swings keep
    // their speed when this process is slow to run; meanwhile the program's
    // loop turns and reads the pointer as it would on a real desktop. On a
    // loaded machine it reads less often and sees the turns cut short, so the
    // swings are well above the least distance.
    void shake(int x, int y) {
        moveTo(x, y);
        pumpFor(300ms);
        constexpr unsigned long sampleMs = 8;
        int samples = 0;
        for (int swing = 0; swing < 4; ++swing) {
            const int steps = swing < 3 ? 10 : 5;
            for (int step = 1; step <= steps; ++step, ++samples) {
                const int offset = 20 * (swing % 2 == 0 ? step : 10 - step);
                XTestFakeMotionEvent(user_, -1, x + offset, y, sampleMs);
            }
        }
        XFlush(user_);
        pumpFor(std::chrono::milliseconds(samples * sampleMs + 50));
    }
    // A shake that must set off the rule's action.
    void shakeToAct(int x, int y) {
        const int before = actions_;
        shake(x, y);
        EXPECT_TRUE(pumpUntil([&] { return actions_ > before; }, 2s))
            << "the shake set off no action";
    }

    // The fixture's managed windows.
    std::vector<unsigned long> fixtureWindows() {
        std::vector<unsigned long> found;
        const auto clients = properties_.windows(properties_.root(), "_NET_CLIENT_LIST");
        for (const unsigned long window : clients.value_or(std::vector<unsigned long>{})) {
            const auto windowClass = properties_.windowClass(window);
            if (windowClass && windowClass->className == "KavoFixture") found.push_back(window);
        }
        return found;
    }
    std::optional<unsigned long> activeWindow() {
        return properties_.window(properties_.root(), "_NET_ACTIVE_WINDOW");
    }
    bool isHidden(unsigned long window) {
        const auto state = properties_.atoms(window, "_NET_WM_STATE");
        const auto hidden = properties_.existingAtom("_NET_WM_STATE_HIDDEN");
        return state && hidden && std::find(state->begin(), state->end(), hidden) != state->end();
    }
    // The window's centre x on the root window.
    int centreX(unsigned long window) {
        ::Window root = 0, child = 0;
        int x = 0, y = 0, rootX = 0, rootY = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(connection_.display(), window, &root, &x, &y, &width, &height, &border,
                     &depth);
        XTranslateCoordinates(connection_.display(), window, root, 0, 0, &rootX, &rootY, &child);
        return rootX + static_cast<int>(width) / 2;
    }
    // Our toast, if one is on screen.
    QWindow* toast() {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->title().endsWith(fixtureName)) return window;
        return nullptr;
    }
    void screenshot(const std::string& name) {
        fs::create_directories("screenshots");
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen->virtualGeometry();
        EXPECT_TRUE(
            screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height())
                .save(QString::fromStdString("screenshots/" + name)));
    }

    testsupport::TempFolder data_;
    Display* user_ = XOpenDisplay(nullptr);
    X11Connection connection_;
    X11Properties properties_{connection_};
    std::unique_ptr<DesktopApp> desktop_;
    int actions_ = 0;
};

// Shake on the right monitor: the app starts there and comes to the front,
// the toast says so at the bottom of that monitor without taking the focus;
// the same shake within three seconds hides it, a third shows it again.
TEST_F(GestureEndToEnd, AShakeOpensHidesAndShowsTheAppAgain) {
    ASSERT_TRUE(fixtureWindows().empty());
    shakeToAct(monitorWidth + 600, 500);
    ASSERT_TRUE(pumpUntil([this] { return fixtureWindows().size() == 1; }, 6s))
        << "the fixture did not start";
    const unsigned long window = fixtureWindows().front();
    ASSERT_TRUE(pumpUntil([&] { return activeWindow() == window; }, 3s));
    ASSERT_TRUE(pumpUntil([&] { return centreX(window) > monitorWidth; }, 3s))
        << "the window stayed on the left monitor";

    QWindow* shown = toast();
    ASSERT_NE(shown, nullptr) << "no toast";
    EXPECT_EQ(shown->title().toStdString().find(fixtureName) != std::string::npos, true);
    EXPECT_GT(shown->geometry().center().x(), monitorWidth);
    EXPECT_GT(shown->geometry().bottom(), 900) << "the toast sits at the bottom";
    EXPECT_EQ(activeWindow(), window) << "the toast took the focus";
    screenshot("gesture-toast-shown.png");

    // The recogniser ignores the pointer for a second after a gesture; the
    // repeat comes after that and well within the three seconds.
    pumpFor(1100ms);
    shakeToAct(monitorWidth + 600, 500);
    ASSERT_TRUE(pumpUntil([&] { return isHidden(window); }, 3s)) << "the repeat did not hide it";
    ASSERT_TRUE(pumpUntil(
        [&] {
            QWindow* now = toast();
            return now && now->title().startsWith(QString::fromStdString(L("Skjuler ", "Hiding ")));
        },
        2s));
    screenshot("gesture-toast-hidden.png");

    pumpFor(1100ms);
    shakeToAct(monitorWidth + 600, 500);
    ASSERT_TRUE(pumpUntil([&] { return !isHidden(window) && activeWindow() == window; }, 3s));
    EXPECT_EQ(fixtureWindows().size(), 1u) << "no second instance";
}

TEST_F(GestureEndToEnd, NothingHappensWhileAnIgnoredAppIsInFront) {
    Child xterm({"xterm", "-name", "kavofixture", "-class", "KavoFixture"},
                Child::Output::discardAll);
    ASSERT_TRUE(pumpUntil([this] { return fixtureWindows().size() == 1; }, 5s));
    const unsigned long window = fixtureWindows().front();
    ASSERT_TRUE(pumpUntil([&] { return activeWindow() == window; }, 3s));
    trakko().store().setIgnoredBundleIDs({fixture});
    ASSERT_TRUE(pumpUntil([&] { return trakko().ignoredFront(); }, 2s));

    shake(600, 500);
    pumpFor(500ms);
    EXPECT_FALSE(isHidden(window));
    EXPECT_EQ(toast(), nullptr);
    EXPECT_FALSE(trakko().glow().isVisible());
    EXPECT_EQ(actions_, 0);
}

// An Alt+shake rule that presses Shift+A, then B: with the field focused,
// the user holds Alt for the shake and lets go; "Ab" arrives and no key is
// left down.
TEST_F(GestureEndToEnd, AnAltShakeRulePressesItsShortcutIntoTheFocusedField) {
    constexpr KeyCode keyA = 0, keyB = 11;
    GestureRule rule;
    rule.modifier = ShakeAction::Modifier::option;
    rule.gesture = Gesture::shake;
    rule.action = GestureAction::withShortcut(KeyShortcut(keyA, Modifier::shift, keyB));
    trakko().store().motion.shortcuts = {rule};
    trakko().store().saveMotion();

    Child fields({KAVO_FOCUS_FIELDS_WINDOW});
    const auto ready = fields.readLine();
    ASSERT_TRUE(ready && ready->starts_with("ready ")) << ready.value_or("<nothing>");
    ASSERT_TRUE(fields.command("report"));
    ASSERT_TRUE(fields.command("plain"));
    pumpFor(300ms);

    constexpr unsigned altLeft = 64;
    XTestFakeKeyEvent(user_, altLeft, True, CurrentTime);
    XFlush(user_);
    shakeToAct(600, 500);
    XTestFakeKeyEvent(user_, altLeft, False, CurrentTime);
    XFlush(user_);

    std::optional<std::string> change;
    ASSERT_TRUE(pumpUntil(
        [&] {
            if (auto line = fields.readLine(5ms); line && line->starts_with("changed plain "))
                change = line;
            return change && change->ends_with("Ab");
        },
        5s))
        << change.value_or("<no change>");
    char keys[32] = {};
    XQueryKeymap(user_, keys);
    for (int byte = 0; byte < 32; ++byte)
        EXPECT_EQ(keys[byte], 0) << "a key is still down in byte " << byte;
    EXPECT_EQ(desktop_->session().phase(), AppStore::Phase::idle);
}

TEST_F(GestureEndToEnd, ThePreviewGlowFollowsThePointer) {
    moveTo(900, 600);
    pumpFor(100ms);
    trakko().previewGlow();
    ASSERT_TRUE(trakko().glow().isVisible());
    moveTo(1000, 650);
    QWindow* glow = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (window->isVisible() && window->geometry().contains(QPoint(1000, 650)))
                    glow = window;
            return glow != nullptr;
        },
        1s));
    screenshot("gesture-glow.png");
    ASSERT_TRUE(pumpUntil([this] { return !trakko().glow().isVisible(); }, 3s));
}

} // namespace
} // namespace kavo
