// The shortcut sender on the real X11 key adapters (scripts/desktop-harness:
// Xvfb). The test's own connection plays the user holding modifiers through
// XTest; virtual time drives the sender's waits, and round trips on both
// connections make every key event the server sent arrive before the test
// looks.
#include "platform/KeyCodeTable.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/linux/x11/KeyPostLedger.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11KeyState.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/XTestKeyPoster.h"
#include "platform/linux/x11/XiKeyEvents.h"
#include "trakko/KeyShortcutSender.h"
#include "trakko/Keyboard.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavo {
namespace {

using namespace Modifier;

constexpr unsigned altL = 64, superL = 133;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

class X11ShortcutSending : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(connections_.isUsable()) << "the X server lacks XInput 2.2 or XTest";
        ASSERT_TRUE(user_);
        ASSERT_EQ(std::system("setxkbmap us"), 0);
        watch_ = keyEvents_.watch([this](const KeyEvent& event) { seen_.push_back(event); });
    }
    void TearDown() override {
        for (unsigned key : keymap_.heldKeys())
            XTestFakeKeyEvent(user_.get(), key, False, 0);
        XSync(user_.get(), False);
    }

    // The user's key, and its events delivered as the main loop would
    // before the sender's next look at the keys.
    void userKey(unsigned key, bool down) {
        XTestFakeKeyEvent(user_.get(), key, down ? True : False, 0);
        XSync(user_.get(), False);
        XSync(connections_.events.display(), False);
        connections_.events.dispatchPending();
    }
    void send(const KeyShortcut& shortcut) {
        sender_.send(shortcut,
                     [this](std::optional<std::string> error) { results_.push_back(error); });
    }
    // The keys of our own strokes that went down, with the modifiers they
    // were pressed under.
    std::vector<std::pair<KeyCode, ModifierFlags>> ourKeyDowns() {
        XSync(connections_.queries.display(), False);
        XSync(connections_.events.display(), False);
        connections_.events.dispatchPending();
        std::vector<std::pair<KeyCode, ModifierFlags>> downs;
        for (const KeyEvent& event : seen_)
            if (event.postedByUs && event.type == KeyEvent::Type::keyDown)
                downs.emplace_back(event.keyCode, event.flags);
        seen_.clear();
        return downs;
    }

    X11Connections connections_;
    X11Keymap keymap_{connections_};
    KeyPostLedger ledger_;
    XiKeyEvents keyEvents_{connections_, keymap_, ledger_};
    X11KeyState keyState_{connections_, keymap_};
    XTestKeyPoster poster_{connections_, ledger_};
    FakeMainQueue queue_;
    KeyShortcutSender sender_{queue_, keyState_, poster_, nullptr};
    std::unique_ptr<Display, DisplayCloser> user_{XOpenDisplay(nullptr)};
    Subscription watch_;
    std::vector<KeyEvent> seen_;
    std::vector<std::optional<std::string>> results_;
};

TEST_F(X11ShortcutSending, TheShortcutWaitsForTheUsersAltAndIsPressedWithoutIt) {
    userKey(altL, true);
    send(KeyShortcut(8, control));
    queue_.advance(0.4);
    EXPECT_TRUE(ourKeyDowns().empty());
    EXPECT_TRUE(results_.empty());

    userKey(altL, false);
    queue_.advance(0.1);
    EXPECT_EQ(ourKeyDowns(), (std::vector<std::pair<KeyCode, ModifierFlags>>{{8, control}}));
    EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_TRUE(keymap_.heldKeys().empty()) << "no key of ours is left down";
}

TEST_F(X11ShortcutSending, ASecondKeyGoesOutAloneAndAHeldSuperBlocksTheShortcut) {
    send(KeyShortcut(0, control | shift, 48));
    queue_.advance(0.5);
    EXPECT_EQ(ourKeyDowns(),
              (std::vector<std::pair<KeyCode, ModifierFlags>>{{0, control | shift}, {48, 0}}));

    userKey(superL, true);
    send(KeyShortcut(9, control));
    queue_.advance(1.0);
    EXPECT_TRUE(ourKeyDowns().empty());
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_NE(results_[1], std::nullopt);
}

// Each key the pop-ups offer lands on the X key whose symbol its title
// names, so what the settings show is what gets pressed. The keypad keys
// are checked with Num Lock on (their second level); F13-F20 sit on keys
// the stock keymap gives to launchers, asserted so a keymap change shows.
TEST_F(X11ShortcutSending, EveryPopUpKeyPostsTheKeyItsTitleNames) {
    const std::map<std::string, std::string> symbols = {
        {"Esc", "Escape"},
        {"Insert", "Insert"},
        {"Space", "space"},
        {"Tab", "Tab"},
        {"Enter", "Return"},
        {"Backspace", "BackSpace"},
        {"Delete", "Delete"},
        {"←", "Left"},
        {"→", "Right"},
        {"↓", "Down"},
        {"↑", "Up"},
        {"Home", "Home"},
        {"End", "End"},
        {"Page Up", "Prior"},
        {"Page Down", "Next"},
        {"F13", "XF86Tools"},
        {"F14", "XF86Launch5"},
        {"F15", "XF86Launch6"},
        {"F16", "XF86Launch7"},
        {"F17", "XF86Launch8"},
        {"F18", "XF86Launch9"},
        {"F20", "XF86AudioMicMute"},
        {"Num .", "KP_Decimal"},
        {"Num ,", "KP_Decimal"},
        {"Num +", "KP_Add"},
        {"Num \u2212", "KP_Subtract"},
        {"Num ×", "KP_Multiply"},
        {"Num ÷", "KP_Divide"},
        {"Num =", "KP_Equal"},
        {"Num Lock", "Num_Lock"},
    };
    const auto symbolAt = [&](unsigned xKey, int level) -> std::string {
        const KeySym sym = XkbKeycodeToKeysym(user_.get(), static_cast<::KeyCode>(xKey), 0, level);
        const char* name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
        return name ? name : "NoSymbol";
    };
    for (const auto& group : Keyboard::keyGroups()) {
        for (const auto& choice : group) {
            ASSERT_TRUE(poster_.canPost({choice.keyCode, 0})) << choice.title;
            const unsigned xKey = *KeyCodeTable::xKeyCode(choice.keyCode);
            std::string expected;
            int level = 0;
            if (choice.keyCode == 76) {
                expected = "KP_Enter";
            } else if (choice.title.rfind("Num ", 0) == 0 && choice.title.size() == 5 &&
                       std::isdigit(static_cast<unsigned char>(choice.title[4]))) {
                expected = "KP_" + choice.title.substr(4);
                level = 1;
            } else if (auto it = symbols.find(choice.title); it != symbols.end()) {
                expected = it->second;
                level = choice.title == "Num ." || choice.title == "Num ," ? 1 : 0;
            } else if (choice.title == "F19") {
                continue; // no symbol on the stock keymap
            } else {
                expected = choice.title; // F1-F12
            }
            EXPECT_EQ(symbolAt(xKey, level), expected) << choice.title;
        }
    }
}

} // namespace
} // namespace kavo
