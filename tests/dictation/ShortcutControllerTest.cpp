/*
 * Tests the shortcut controller against fake key, pointer, keyboard-state, paste and window
 * sources. A Rig wires the controller's callbacks to a log, and those callbacks flip the recording
 * flag the controller reads back, just as a session would. Scripts feed modifier and key events,
 * waits on the fake queue and explicit polls, then compare the logged callbacks. Further tests
 * cover paste reports, input revision counts, and what install and uninstall leave registered.
 */
#include "dictation/ShortcutController.h"

#include "dictation/InputRevisions.h"
#include "platform/fake/FakeKeyEvents.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeOwnWindows.h"
#include "platform/fake/FakePasteKeys.h"
#include "platform/fake/FakePointerEvents.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

using Log = std::vector<std::string>;

constexpr KeyCode leftOption = 58, rightOption = 61, leftControl = 59, rightControl = 62,
                  leftShift = 56, letterA = 0, escape = 53;
constexpr ModifierFlags none = 0, opt = Modifier::option, ctl = Modifier::control,
                        shift = Modifier::shift;

// The controller on fakes, with the session's side played by a log.
struct Rig {
    // Each callback updates recording as well as the log, so the controller's next isRecording
    // answer matches what it just asked for; install must succeed.
    void setUp() {
        // Settings are read through a lambda, so a hold key set on the rig before setUp is the one
        // the controller sees.
        shortcut.settings = [this]() -> const VoiceSettings& { return settings; };
        shortcut.isRecording = [this] { return recording; };
        shortcut.isProcessing = [this] { return processing; };
        shortcut.onStart = [this] {
            log.push_back("start");
            recording = true;
        };
        shortcut.onStop = [this] {
            log.push_back("stop");
            recording = false;
        };
        shortcut.onCancel = [this] {
            log.push_back("cancel");
            recording = false;
        };
        shortcut.onEscape = [this] { log.push_back("escape"); };
        shortcut.onNativePaste = [this] { log.push_back("paste"); };
        EXPECT_TRUE(shortcut.install());
    }

    // A modifier key going down or up; `after` is every modifier held
    // afterwards, as the event reports it and the keyboard reads back.
    void modifier(KeyCode key, ModifierFlags after, bool postedByUs = false) {
        // The held flags are set before the event goes out, so a read-back during handling agrees
        // with the event.
        keyState.held = after;
        keys.emit({KeyEvent::Type::flagsChanged, key, after, false, postedByUs});
    }
    // The same with the event's own time stamp, in seconds.
    void stampedModifier(KeyCode key, ModifierFlags after, double timestamp) {
        keyState.held = after;
        // The stamp lets the controller time a press by event times rather than by when the queue
        // handled it.
        keys.emit({KeyEvent::Type::flagsChanged, key, after, false, false, timestamp});
    }
    void key(KeyCode code, ModifierFlags flags = none, bool repeat = false, bool ours = false) {
        keys.emit({KeyEvent::Type::keyDown, code, flags, repeat, ours});
    }
    void click(Point at) { pointer.emit({PointerEvent::Kind::button, at, 0, none, true}); }
    void wait(double seconds) { queue.advance(seconds); }

    FakeMainQueue queue;
    FakeKeyEvents keys;
    FakePointerEvents pointer;
    FakeKeyState keyState;
    FakePasteKeys paste;
    FakeOwnWindows ownWindows;
    InputRevisions revisions;
    VoiceSettings settings;
    bool recording = false;
    bool processing = false;
    Log log;
    // Declared after every fake it takes by reference, so those members are constructed before it.
    ShortcutController shortcut{queue, keys, pointer, keyState, paste, ownWindows, revisions};
};

class ShortcutTest : public ::testing::Test, public Rig {
protected:
    void SetUp() override { setUp(); }
};

struct Script {
    const char* name;
    HoldKey holdKey;
    std::function<void(Rig&)> run;
    Log expected;
};

// Each script drives a fresh controller; the log holds the callbacks in
// the order they came.
TEST(ShortcutScripts, PressesHoldsTapsAndSpoiledPresses) {
    // The tap threshold lies between 0.22 and 0.23 s: a shorter press starts and keeps recording
    // until the next press, while a longer one stops on release.
    const std::vector<Script> scripts = {
        {"a 0.22 s tap keeps recording; the next press stops it",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             t.wait(0.22);
             t.modifier(leftOption, none);
             t.wait(1.0);
             t.modifier(leftOption, opt);
             t.wait(0.1);
             t.modifier(leftOption, none);
         },
         {"start", "stop"}},
        {"a 0.23 s hold stops on release",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             t.wait(0.23);
             t.modifier(leftOption, none);
         },
         {"start", "stop"}},
        {"a tap handled late (the loop was busy) is still a tap by its stamps",
         HoldKey::option,
         [](Rig& t) {
             // The stamps are only 0.1 s apart, so the 0.4 s wait on the queue does not turn the
             // tap into a hold.
             t.stampedModifier(leftOption, opt, 100.0);
             t.wait(0.4);
             t.stampedModifier(leftOption, none, 100.1);
         },
         {"start"}},
        {"a stamped 0.23 s hold stops however quickly it is handled",
         HoldKey::option,
         [](Rig& t) {
             // The stamps differ by 0.23 s, so this counts as a hold even though only 0.01 s
             // passed on the queue.
             t.stampedModifier(leftOption, opt, 100.0);
             t.wait(0.01);
             t.stampedModifier(leftOption, none, 100.23);
         },
         {"start", "stop"}},
        {"right Alt as the key: left Alt does nothing",
         HoldKey::rightOption,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             t.wait(0.5);
             t.modifier(leftOption, none);
             t.modifier(rightOption, opt);
             t.wait(0.5);
             t.modifier(rightOption, none);
         },
         {"start", "stop"}},
        {"right Ctrl as the key, seen held by the keyboard only",
         HoldKey::rightControl,
         [](Rig& t) {
             // No event is sent here; the poll alone sees right Ctrl go down and up through the
             // keyboard state.
             t.keyState.down = {rightControl};
             t.keyState.held = ctl;
             t.shortcut.poll();
             t.wait(0.3);
             t.keyState.down.clear();
             t.keyState.held = none;
             t.shortcut.poll();
         },
         {"start", "stop"}},
        {"Shift joining cancels and the rest of the press is ignored",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             t.wait(0.1);
             // Another modifier joining the press cancels it; the later Shift and Alt releases log
             // nothing until a new Alt press starts again.
             t.modifier(leftShift, opt | shift);
             t.modifier(leftShift, opt);
             t.wait(0.5);
             t.modifier(leftOption, none);
             t.wait(0.5);
             t.modifier(leftOption, opt); // a fresh press works again
         },
         {"start", "cancel", "start"}},
        {"Alt joining a Ctrl press cancels",
         HoldKey::control,
         [](Rig& t) {
             t.modifier(leftControl, ctl);
             t.modifier(leftOption, ctl | opt);
             t.modifier(leftOption, ctl);
             t.modifier(leftControl, none);
         },
         {"start", "cancel"}},
        {"a letter while holding cancels",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             t.key(letterA, opt);
             t.wait(0.5);
             t.modifier(leftOption, none);
         },
         {"start", "cancel"}},
        {"Escape cancels the press and is reported",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             // Escape during a press both cancels it and is reported; Escape with no press is only
             // reported.
             t.key(escape, opt);
             t.modifier(leftOption, none);
             t.key(escape);
         },
         {"start", "cancel", "escape", "escape"}},
        {"a pointer gesture spoils the press",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             // A gesture claim spoils the running press, so its release cancels rather than stops.
             t.shortcut.consumeForRedarGesture();
             t.wait(0.5);
             t.modifier(leftOption, none);
         },
         {"start", "cancel"}},
        {"a release missed by the events is caught by the poll",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             t.wait(0.4);
             // No release event arrives; the poll reads the keyboard state, sees Alt up and stops.
             t.keyState.held = none;
             t.shortcut.poll();
         },
         {"start", "stop"}},
        {"our own Ctrl of a posted paste starts nothing",
         HoldKey::control,
         [](Rig& t) {
             // Events marked as posted by us neither start a press nor count as a user paste.
             t.modifier(leftControl, ctl, true);
             t.key(FakePasteKeys::v, ctl, false, true);
             t.modifier(leftControl, none, true);
         },
         {}},
        {"uninstalling cancels what the press started",
         HoldKey::option,
         [](Rig& t) {
             t.modifier(leftOption, opt);
             // Uninstall cancels the running press, and the events after it reach no callback.
             t.shortcut.uninstall();
             t.modifier(leftOption, none);
             t.modifier(leftOption, opt);
         },
         {"start", "cancel"}},
    };
    // Each script gets a fresh rig, and the hold key is set before setUp so install uses it.
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        Rig t;
        t.settings.holdKey = script.holdKey;
        t.setUp();
        script.run(t);
        EXPECT_EQ(t.log, script.expected);
    }
}

// A paste is reported once per press: the key repeat and the polls while it is still held add
// nothing until a poll has seen the key released.
TEST_F(ShortcutTest, AUserPasteIsReportedOncePerPressAndNotWhileBusy) {
    key(FakePasteKeys::v, ctl);
    key(FakePasteKeys::v, ctl, true); // the key repeating
    paste.held = true;
    shortcut.poll();
    shortcut.poll();
    EXPECT_EQ(log, Log{"paste"});

    paste.held = false;
    shortcut.poll();
    // The poll alone reports this second press, after it saw the key released.
    paste.held = true; // a second press, seen by the poll only
    shortcut.poll();
    EXPECT_EQ(log, (Log{"paste", "paste"}));

    paste.held = false;
    shortcut.poll();
    processing = true;
    // While processing, neither the key event nor the poll reports a paste.
    key(FakePasteKeys::v, ctl);
    paste.held = true;
    shortcut.poll();
    EXPECT_EQ(log, (Log{"paste", "paste"})) << "no report while a dictation is processed";

    paste.held = false;
    processing = false;
    shortcut.poll();
    key(FakePasteKeys::v, ctl, false, true);
    EXPECT_EQ(log, (Log{"paste", "paste"})) << "our own posted paste is not the user's";
}

// A user key down or click counts as one input revision; modifiers alone, moves, scrolls, posted
// keys and clicks inside our own window frames count none.
TEST_F(ShortcutTest, CountsTheUsersKeysAndClicksButNotOursOrOnOurWindows) {
    ownWindows.frames = {Rect{{100, 100}, {200, 50}}};
    struct Case {
        const char* name;
        std::function<void()> act;
        std::uint64_t counted;
    };
    const std::vector<Case> cases = {
        {"a letter typed", [&] { key(letterA); }, 1},
        {"a letter we posted", [&] { key(letterA, none, false, true); }, 0},
        {"a modifier alone", [&] { modifier(leftShift, shift); }, 0},
        {"a click elsewhere",
         [&] {
             click({10, 10});
         },
         1},
        {"a click on the capsule",
         [&] {
             // 150, 120 lies inside the frame spanning x 100 to 300 and y 100 to 150.
             click({150, 120});
         },
         0},
        {"a pointer move",
         [&] {
             pointer.emit({PointerEvent::Kind::moved, {10, 10}});
         },
         0},
        {"a scroll",
         [&] {
             pointer.emit({PointerEvent::Kind::scroll, {10, 10}});
         },
         0},
    };
    for (const auto& c : cases) {
        const auto before = revisions.current();
        c.act();
        EXPECT_EQ(revisions.current() - before, c.counted) << c.name;
    }
}

// Without a global keyboard, install fails with an error and leaves no watcher on the key or
// pointer source; the one pointer watcher left belongs to the fixture's controller.
TEST_F(ShortcutTest, WithoutAGlobalKeyboardNothingIsInstalled) {
    FakeKeyEvents unavailable;
    unavailable.available = false;
    ShortcutController other{queue, unavailable, pointer, keyState, paste, ownWindows, revisions};
    EXPECT_FALSE(other.install());
    EXPECT_EQ(other.registrationError(), "Genvejen kræver en X11-session");
    EXPECT_EQ(unavailable.watcherCount(), 0u);
    EXPECT_EQ(pointer.watcherCount(), 1u) << "only the fixture's own controller watches";

    // Installing again keeps one watcher per source, and uninstall removes both.
    EXPECT_TRUE(shortcut.install()) << "installing twice keeps one watch each";
    EXPECT_EQ(keys.watcherCount(), 1u);
    shortcut.uninstall();
    EXPECT_EQ(keys.watcherCount(), 0u);
    EXPECT_EQ(pointer.watcherCount(), 0u);
    // A successful install leaves no registration error.
    EXPECT_FALSE(shortcut.registrationError());
}

} // namespace
} // namespace kavo
