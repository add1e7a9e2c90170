// The layout adapter against a real X server (scripts/desktop-harness), with
// setxkbmap switching layouts as a user would. After setxkbmap returns, a
// round trip on the event connection brings in the keymap notifications the
// server sent, so nothing waits on a clock.
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"
#include "trakko/Keyboard.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kavo {
namespace {

// Closes the second client connection when the unique_ptr releases it.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// A failed ASSERT inside a void helper returns only from the helper, so the calling test goes on.
void setLayout(const std::string& arguments) {
    ASSERT_EQ(std::system(("setxkbmap " + arguments).c_str()), 0) << "setxkbmap " << arguments;
}

class XkbLayout : public ::testing::Test {
protected:
    // Resetting to us and hearing the result before zeroing the count keeps that reset's
    // notifications out of what a test measures.
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/desktop-harness";
        ASSERT_TRUE(connections_.isUsable());
        setLayout("us");
        hear();
        changes_ = 0;
        subscription_ = layout_.onChange([this] { ++changes_; });
    }
    // Restores us so that later tests and the shared display start from the same layout.
    void TearDown() override { setLayout("us"); }

    // Delivers every notification the server has sent so far.
    void hear() {
        // The round trip makes every event sent before it arrive on the connection.
        // dispatchPending then hands those events to the listeners.
        XSync(connections_.events.display(), False);
        connections_.events.dispatchPending();
    }

    // Members are built in declaration order and destroyed in reverse, so each adapter outlives
    // the members built after it. In particular, subscription_ ends before layout_.
    X11Connections connections_;
    X11Keymap keymap_{connections_};
    XkbKeyboardLayout layout_{connections_, keymap_};
    Keyboard keyboard_{layout_};
    Subscription subscription_;
    int changes_ = 0;
};

TEST_F(XkbLayout, UsKeysTypeTheirFirstLevelAndNamedKeysTypeNothingShown) {
    // Keys that type something give their first-level character here; the last three type nothing.
    const std::pair<KeyCode, std::optional<std::string>> cases[] = {
        {0, "a"},
        {8, "c"},
        {6, "z"},
        {18, "1"},
        {41, ";"},
        {50, "`"},
        {49, " "},
        {24, "="},
        {10, "<"},
        {122, std::nullopt},
        {126, std::nullopt},
        {114, std::nullopt},
    };
    for (const auto& [key, typed] : cases)
        EXPECT_EQ(layout_.character(key), typed) << "key " << key;

    EXPECT_EQ(keyboard_.keyTitle(8), "C");
    EXPECT_EQ(keyboard_.keyTitle(36), "Enter");
    EXPECT_EQ(keyboard_.code("Q"), 12);
    EXPECT_EQ(keyboard_.codeForCharacter(";"), 41);
}

TEST_F(XkbLayout, SwitchingToDanishIsHeardAndChangesWhatKeysType) {
    setLayout("dk");
    hear();
    EXPECT_GT(changes_, 0);
    EXPECT_EQ(layout_.character(41), "æ");
    EXPECT_EQ(layout_.character(39), "ø");
    EXPECT_EQ(layout_.character(33), "å");
    EXPECT_EQ(layout_.character(27), "+");
    // Dead keys type no character of their own, so character() gives nullopt.
    EXPECT_EQ(layout_.character(24), std::nullopt) << "dead acute";
    EXPECT_EQ(layout_.character(30), std::nullopt) << "dead diaeresis";
    EXPECT_EQ(keyboard_.keyTitle(41), "Æ");
    EXPECT_EQ(keyboard_.codeForCharacter("ø"), 39);
    // letter(41) gives no letter even though the key types æ, while code("A") still finds key 0.
    EXPECT_EQ(keyboard_.letter(41), std::nullopt);
    EXPECT_EQ(keyboard_.code("A"), 0);

    changes_ = 0;
    setLayout("us");
    hear();
    EXPECT_GT(changes_, 0);
    EXPECT_EQ(layout_.character(41), ";");
}

// A second client locks the group just as a user's switch would, and the adapter hears that switch
// as a layout change.
TEST_F(XkbLayout, TheActiveGroupCountsUnlessItTypesNoLatinLetters) {
    std::unique_ptr<Display, DisplayCloser> user(XOpenDisplay(nullptr));
    ASSERT_TRUE(user);

    setLayout("-layout dk,us");
    hear();
    EXPECT_EQ(layout_.character(41), "æ");
    changes_ = 0;
    // In "dk,us", group 1 is us, so key 41 types ";" after the lock.
    XkbLockGroup(user.get(), XkbUseCoreKbd, 1);
    XSync(user.get(), False);
    hear();
    EXPECT_GT(changes_, 0) << "a group switch is a layout change";
    EXPECT_EQ(layout_.character(41), ";");

    // Shortcuts are named by Latin letters even while Russian is typed.
    setLayout("-layout ru,us");
    // Group 0 is ru here. Key 0 still gives "a", so the us group is read instead.
    XkbLockGroup(user.get(), XkbUseCoreKbd, 0);
    XSync(user.get(), False);
    hear();
    EXPECT_EQ(layout_.character(0), "a");
    EXPECT_EQ(keyboard_.keyTitle(8), "C");
}

// With DISPLAY unset the connections cannot open, so no key types anything. keyTitle still gives
// the digit from its own table, and code("A") finds nothing.
TEST(XkbLayoutWithoutADisplay, TypesNothing) {
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    {
        X11Connections connections;
        X11Keymap keymap(connections);
        XkbKeyboardLayout layout(connections, keymap);
        EXPECT_EQ(layout.character(0), std::nullopt);
        EXPECT_EQ(Keyboard(layout).keyTitle(18), "1") << "the digit table stands in";
        EXPECT_EQ(Keyboard(layout).code("A"), std::nullopt);
    }
    // DISPLAY is set back only if it had a value before, so a variable that was unset or empty
    // stays unset.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
} // namespace kavo
