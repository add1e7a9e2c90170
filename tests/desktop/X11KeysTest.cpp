// The X11 key adapters against a real X server (scripts/desktop-harness:
// Xvfb and openbox). A second connection of the test's own plays the user,
// typing through XTest as xdotool does; round trips on both connections make
// every event the server sent arrive before the test looks, so nothing here
// waits on a clock.
#include "platform/KeyCodeTable.h"
#include "platform/linux/x11/KeyPostLedger.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11KeyState.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/X11PasteKeys.h"
#include "platform/linux/x11/XTestKeyPoster.h"
#include "platform/linux/x11/XiKeyEvents.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavo {

void PrintTo(const KeyEvent& event, std::ostream* out) {
    *out << (event.type == KeyEvent::Type::keyDown ? "keyDown " : "flagsChanged ") << event.keyCode
         << " flags 0x" << std::hex << event.flags << std::dec << (event.isRepeat ? " repeat" : "")
         << (event.postedByUs ? " ours" : "");
}

namespace {

using namespace Modifier;

// X errors on Displays that are not ours, seen by the handler installed
// before the adapters opened their first connection.
int foreignErrors = 0;
int countForeignError(Display*, XErrorEvent*) {
    ++foreignErrors;
    return 0;
}
const XErrorHandler handlerBeforeOurs = XSetErrorHandler(countForeignError);

// X keycodes of the us layout.
constexpr unsigned altL = 64, altR = 108, controlL = 37, controlR = 105, shiftL = 50, superL = 133,
                   keyA = 38, keyV = 55, numLock = 77;

KeyEvent flagsChanged(KeyCode key, ModifierFlags flags, bool ours = false) {
    return {KeyEvent::Type::flagsChanged, key, flags, false, ours};
}
KeyEvent keyDown(KeyCode key, ModifierFlags flags, bool ours = false) {
    return {KeyEvent::Type::keyDown, key, flags, false, ours};
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

void setLayout(const std::string& arguments) {
    ASSERT_EQ(std::system(("setxkbmap " + arguments).c_str()), 0) << "setxkbmap " << arguments;
}

class X11Keys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(connections_.isUsable()) << "the X server lacks XInput 2.2 or XTest";
        ASSERT_TRUE(user_) << "the test's own connection did not open";
        subscription_ = keyEvents_.watch([this](const KeyEvent& event) { seen_.push_back(event); });
    }

    void TearDown() override {
        // Leave no key down for the next test, whatever failed here.
        for (unsigned key : keymap_.heldKeys())
            XTestFakeKeyEvent(user_.get(), key, False, 0);
        XSync(user_.get(), False);
    }

    // The user presses or releases a key.
    void press(unsigned key) { XTestFakeKeyEvent(user_.get(), key, True, 0); }
    void release(unsigned key) { XTestFakeKeyEvent(user_.get(), key, False, 0); }

    // The events the server has sent for everything typed so far. Once the
    // user's connection has synced, the server has handled its input; a
    // round trip on the event connection then brings in every event sent
    // before the reply. Each carries the server's time, never running
    // backwards; the stamp is checked here and cleared, so the tests
    // compare the rest.
    std::vector<KeyEvent> events() {
        XSync(user_.get(), False);
        XSync(connections_.events.display(), False);
        connections_.events.dispatchPending();
        for (KeyEvent& event : seen_) {
            EXPECT_GT(event.timestamp, 0.0);
            EXPECT_GE(event.timestamp, lastStamp_);
            lastStamp_ = event.timestamp;
            event.timestamp = 0;
        }
        return std::exchange(seen_, {});
    }

    X11Connections connections_;
    X11Keymap keymap_{connections_};
    KeyPostLedger ledger_;
    XiKeyEvents keyEvents_{connections_, keymap_, ledger_};
    X11KeyState keyState_{connections_, keymap_};
    XTestKeyPoster poster_{connections_, ledger_};
    X11PasteKeys pasteKeys_{keymap_};
    std::unique_ptr<Display, DisplayCloser> user_{XOpenDisplay(nullptr)};
    Subscription subscription_;
    std::vector<KeyEvent> seen_;
    double lastStamp_ = 0;
};

TEST_F(X11Keys, LeftAndRightModifiersReportTheirOwnCodesAndTheFlagsAfterEachEvent) {
    struct Step {
        unsigned key;
        bool down;
        KeyEvent expected;
    };
    const Step steps[] = {
        {altL, true, flagsChanged(58, option)},
        {altR, true, flagsChanged(61, option)},
        {altL, false, flagsChanged(58, option)},
        {altR, false, flagsChanged(61, 0)},
        {controlR, true, flagsChanged(62, control)},
        {controlL, true, flagsChanged(59, control)},
        {controlR, false, flagsChanged(62, control)},
        {shiftL, true, flagsChanged(56, control | shift)},
        {superL, true, flagsChanged(55, control | shift | command)},
        {controlL, false, flagsChanged(59, shift | command)},
        {superL, false, flagsChanged(55, shift)},
        {shiftL, false, flagsChanged(56, 0)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "X key " << step.key << (step.down ? " down" : " up"));
        step.down ? press(step.key) : release(step.key);
        EXPECT_EQ(events(), std::vector{step.expected});
    }
}

TEST_F(X11Keys, AKeyWhileAltIsHeldGoesDownWithOptionAndItsReleaseIsSilent) {
    press(altL);
    press(keyA);
    release(keyA);
    release(altL);
    EXPECT_EQ(events(),
              (std::vector{flagsChanged(58, option), keyDown(0, option), flagsChanged(58, 0)}));
}

TEST_F(X11Keys, NumLockOnAddsNoFlag) {
    press(numLock);
    release(numLock);
    XkbStateRec state{};
    XkbGetState(user_.get(), XkbUseCoreKbd, &state);
    ASSERT_NE(state.locked_mods, 0) << "Num Lock did not lock";

    press(altL);
    press(keyA);
    EXPECT_EQ(events(), (std::vector{keyDown(71, 0), flagsChanged(58, option), keyDown(0, option)}))
        << "Num Lock is the Clear position, an ordinary key";
    EXPECT_EQ(keyState_.heldModifiers(), option);
    release(keyA);
    release(altL);
    events();
    EXPECT_EQ(keyState_.heldModifiers(), ModifierFlags{0});

    press(numLock);
    release(numLock);
    events();
    XkbGetState(user_.get(), XkbUseCoreKbd, &state);
    EXPECT_EQ(state.locked_mods, 0) << "Num Lock still on for the next test";
}

TEST_F(X11Keys, LayoutChangesReachTheModifierMapAndThePasteKey) {
    struct RestoreUs {
        ~RestoreUs() { setLayout("us"); }
    } restore;

    setLayout("dk");
    events(); // brings in the server's notice of the new keymap
    press(altR);
    EXPECT_EQ(events(), std::vector{flagsChanged(61, option)}) << "AltGr counts as Option";
    EXPECT_EQ(keyState_.heldModifiers(), option);
    release(altR);
    EXPECT_EQ(events(), std::vector{flagsChanged(61, 0)});
    EXPECT_EQ(pasteKeys_.stroke(PasteStyle::standard), (KeyStroke{9, control}));

    // Dvorak types "v" on the "." position.
    setLayout("us -variant dvorak");
    events();
    EXPECT_EQ(pasteKeys_.stroke(PasteStyle::standard), (KeyStroke{47, control}));
    EXPECT_EQ(pasteKeys_.stroke(PasteStyle::terminal), (KeyStroke{47, control | shift}));
}

TEST_F(X11Keys, ADoubledReleaseIsDropped) {
    // xdotool's keyup sends the release twice; so does the user here.
    ASSERT_EQ(std::system("xdotool keydown Alt_L keyup Alt_L keydown a keyup a"), 0);
    press(controlL);
    release(controlL);
    release(controlL);
    EXPECT_EQ(events(), (std::vector{flagsChanged(58, option), flagsChanged(58, 0), keyDown(0, 0),
                                     flagsChanged(59, control), flagsChanged(59, 0)}));
}

TEST_F(X11Keys, StrokesWePostComeBackMarkedAndTheUsersDoNot) {
    ASSERT_TRUE(poster_.isTrusted());
    const KeyStroke paste{9, control};
    ASSERT_TRUE(poster_.canPost(paste));
    poster_.post(paste);
    std::vector<KeyEvent> posted = events();
    EXPECT_EQ(posted, (std::vector{flagsChanged(59, control, true), keyDown(9, control, true),
                                   flagsChanged(59, 0, true)}));

    press(controlL);
    press(keyV);
    release(keyV);
    release(controlL);
    std::vector<KeyEvent> typed = events();
    EXPECT_EQ(typed,
              (std::vector{flagsChanged(59, control), keyDown(9, control), flagsChanged(59, 0)}));

    ASSERT_EQ(posted.size(), 3u);
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_FALSE(pasteKeys_.isPaste(posted[1])) << "our own paste is not the user pasting";
    EXPECT_TRUE(pasteKeys_.isPaste(typed[1]));
    EXPECT_FALSE(pasteKeys_.isPaste(typed[0]));
}

TEST_F(X11Keys, PostingPressesEveryModifierAroundTheKey) {
    poster_.post({0, shift | control | option | command});
    EXPECT_EQ(events(), (std::vector{
                            flagsChanged(56, shift, true),
                            flagsChanged(59, shift | control, true),
                            flagsChanged(58, shift | control | option, true),
                            flagsChanged(55, shift | control | option | command, true),
                            keyDown(0, shift | control | option | command, true),
                            flagsChanged(55, shift | control | option, true),
                            flagsChanged(58, shift | control, true),
                            flagsChanged(59, shift, true),
                            flagsChanged(56, 0, true),
                        }));
    EXPECT_TRUE(keymap_.heldKeys().empty()) << "a modifier stayed down";
    EXPECT_FALSE(poster_.canPost({63, 0})) << "Fn has no X key";
    EXPECT_FALSE(poster_.canPost({KeyCodeTable::unmapped, control}));
}

// The session asks ten times a second whether its key or the paste chord
// is down; after the first look the answers come from the key events, and
// asking sends nothing to the server (a round trip would wake the program
// twice more per look).
TEST_F(X11Keys, LookingAtTheKeysCostsNoRoundTrip) {
    keyState_.heldModifiers();
    events();
    Display* queries = connections_.queries.display();
    Display* eventConnection = connections_.events.display();
    const unsigned long queriesBefore = NextRequest(queries);
    const unsigned long eventsBefore = NextRequest(eventConnection);
    for (int look = 0; look < 10; ++look) {
        keyState_.heldModifiers();
        keyState_.isDown(58);
        pasteKeys_.isPasteHeld();
    }
    EXPECT_EQ(NextRequest(queries), queriesBefore);
    EXPECT_EQ(NextRequest(eventConnection), eventsBefore);
}

TEST_F(X11Keys, KeyStateAndThePasteChordAgreeWithTheHeldKeys) {
    press(altL);
    press(controlR);
    press(keyV);
    events();
    EXPECT_EQ(keyState_.heldModifiers(), option | control);
    for (KeyCode key : {58, 62, 9})
        EXPECT_TRUE(keyState_.isDown(key)) << key;
    for (KeyCode key : {61, 59, 0})
        EXPECT_FALSE(keyState_.isDown(key)) << key;
    EXPECT_FALSE(pasteKeys_.isPasteHeld()) << "Alt+Ctrl+V is no paste chord";

    release(altL);
    events();
    EXPECT_EQ(keyState_.heldModifiers(), control);
    EXPECT_TRUE(pasteKeys_.isPasteHeld()) << "right Ctrl+V";

    release(keyV);
    release(controlR);
    events();
    EXPECT_EQ(keyState_.heldModifiers(), ModifierFlags{0});
    EXPECT_FALSE(keyState_.isDown(9));
    EXPECT_FALSE(pasteKeys_.isPasteHeld());
}

TEST_F(X11Keys, KeysHeldBeforeTheAdapterStartedReleaseNormally) {
    press(controlL);
    XSync(user_.get(), False);
    X11Connections connections;
    X11Keymap keymap(connections);
    KeyPostLedger ledger;
    XiKeyEvents later(connections, keymap, ledger);
    std::vector<KeyEvent> seen;
    Subscription watch = later.watch([&](const KeyEvent& event) { seen.push_back(event); });
    press(keyA);
    release(keyA);
    release(controlL);
    events();
    XSync(connections.events.display(), False);
    connections.events.dispatchPending();
    for (KeyEvent& event : seen)
        event.timestamp = 0;
    EXPECT_EQ(seen, (std::vector{keyDown(0, control), flagsChanged(59, 0)}));
}

TEST_F(X11Keys, XErrorsOnOurConnectionsAreCountedAndOthersGoToTheEarlierHandler) {
    XWindowAttributes attributes;
    const Window noWindow = 0x7fffff; // a resource id no client has
    const auto before = connections_.queries.errorCount();
    XGetWindowAttributes(connections_.queries.display(), noWindow, &attributes);
    XSync(connections_.queries.display(), False);
    EXPECT_EQ(connections_.queries.errorCount(), before + 1);
    EXPECT_TRUE(connections_.queries.isOpen());

    const int foreignBefore = foreignErrors;
    XGetWindowAttributes(user_.get(), noWindow, &attributes);
    XSync(user_.get(), False);
    EXPECT_EQ(foreignErrors, foreignBefore + 1);
    EXPECT_EQ(connections_.queries.errorCount(), before + 1);
}

// An X server of the test's own, so it can go away under the adapters.
class PrivateServer {
public:
    PrivateServer() {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
        char xvfb[] = "Xvfb", displayFd[] = "-displayfd", three[] = "3", noTcp[] = "-nolisten",
             tcp[] = "tcp";
        char* argv[] = {xvfb, displayFd, three, noTcp, tcp, nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        // Xvfb writes its display number and a newline once it takes
        // connections, not always in one piece; it dies if the pipe closes
        // before the newline is out.
        std::string number;
        pollfd ready{pipe[0], POLLIN, 0};
        char part[16];
        while (pid_ > 0 && number.find('\n') == std::string::npos && poll(&ready, 1, 15000) == 1) {
            const ssize_t got = read(pipe[0], part, sizeof part);
            if (got <= 0) break;
            number.append(part, static_cast<std::size_t>(got));
        }
        if (number.find('\n') != std::string::npos)
            name_ = ":" + number.substr(0, number.find('\n'));
        close(pipe[0]);
    }
    ~PrivateServer() { stop(); }

    const std::string& name() const { return name_; }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(X11KeysLosingTheServer, AdaptersGoQuietInsteadOfEndingTheProcess) {
    PrivateServer server;
    ASSERT_FALSE(server.name().empty()) << "could not start Xvfb";
    X11Connections connections(server.name().c_str());
    ASSERT_TRUE(connections.isUsable());
    X11Keymap keymap(connections);
    KeyPostLedger ledger;
    XiKeyEvents keyEvents(connections, keymap, ledger);
    X11KeyState keyState(connections, keymap);
    XTestKeyPoster poster(connections, ledger);

    server.stop();
    connections.events.dispatchPending();
    EXPECT_TRUE(connections.events.isLost());
    EXPECT_FALSE(keyEvents.isAvailable());
    EXPECT_EQ(keyState.heldModifiers(), ModifierFlags{0});
    EXPECT_TRUE(connections.queries.isLost());
    poster.post({9, control});
    EXPECT_FALSE(poster.isTrusted());
}

TEST(X11KeysWithoutADisplay, AdaptersReportUnavailableAndDoNothing) {
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    {
        X11Connections connections;
        X11Keymap keymap(connections);
        KeyPostLedger ledger;
        XiKeyEvents keyEvents(connections, keymap, ledger);
        X11KeyState keyState(connections, keymap);
        XTestKeyPoster poster(connections, ledger);
        X11PasteKeys pasteKeys(keymap);

        EXPECT_FALSE(connections.events.isOpen());
        EXPECT_EQ(connections.events.fd(), -1);
        EXPECT_FALSE(keyEvents.isAvailable());
        EXPECT_FALSE(poster.isTrusted());
        EXPECT_FALSE(poster.canPost({9, control}));
        poster.post({9, control});
        Subscription watch = keyEvents.watch([](const KeyEvent&) { ADD_FAILURE(); });
        connections.events.dispatchPending();
        EXPECT_EQ(keyState.heldModifiers(), ModifierFlags{0});
        EXPECT_FALSE(keyState.isDown(9));
        EXPECT_EQ(pasteKeys.stroke(PasteStyle::standard), (KeyStroke{9, control}));
        EXPECT_EQ(pasteKeys.stroke(PasteStyle::selectionTerminal), (KeyStroke{114, shift}));
        EXPECT_FALSE(pasteKeys.isPasteHeld());
    }
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
} // namespace kavo
