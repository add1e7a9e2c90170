/*
 * Tests KeyShortcutSender, which checks a shortcut, checks that key posting is allowed, waits by
 * polling until the user has released held modifiers, then posts one or two key strokes. It
 * reports through a callback that gets no error on success. TimedKeyPoster records each stroke
 * with the queue's uptime, so tests can check the delays between strokes. The fixture collects
 * results, completion times and alerts, and uses advance on the queue to drive polling and delays.
 */
#include "trakko/KeyShortcutSender.h"

#include "core/AppLanguage.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeMainQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavo {
namespace {

using namespace Modifier;

// Remembers each stroke with the virtual time it was posted at.
class TimedKeyPoster final : public KeyPoster {
public:
    // The poster keeps a reference to the queue, so the queue must outlive it; the fixture
    // declares queue_ before poster_.
    explicit TimedKeyPoster(const MainQueue& queue)
        : queue_(queue) {}

    struct Posted {
        KeyStroke stroke;
        double at;
    };

    bool trusted = true;
    std::set<KeyCode> missingKeys;
    std::vector<Posted> posted;

    bool isTrusted() const override { return trusted; }
    // A stroke whose key code is in missingKeys cannot be posted.
    bool canPost(const KeyStroke& stroke) const override {
        return !missingKeys.count(stroke.keyCode);
    }
    void post(const KeyStroke& stroke) override { posted.push_back({stroke, queue_.uptime()}); }

private:
    const MainQueue& queue_;
};

class KeyShortcutSending : public ::testing::Test {
protected:
    // Each completion appends its optional error, and completedAt_ keeps the uptime of the latest
    // one.
    void send(const KeyShortcut& shortcut) {
        sender_->send(shortcut, [this](std::optional<std::string> error) {
            results_.push_back(std::move(error));
            completedAt_ = queue_.uptime();
        });
    }

    FakeMainQueue queue_;
    FakeKeyState keys_;
    TimedKeyPoster poster_{queue_};
    std::vector<KeyShortcutSender::Alert> alerts_;
    // The sender is declared after everything it uses, so those members exist when it is
    // constructed. The unique_ptr lets a test destroy it while a wait is still pending.
    std::unique_ptr<KeyShortcutSender> sender_ = std::make_unique<KeyShortcutSender>(
        queue_, keys_, poster_,
        [this](const KeyShortcutSender::Alert& alert) { alerts_.push_back(alert); });
    std::vector<std::optional<std::string>> results_;
    double completedAt_ = 0;
    // The uptime at construction, used as the baseline for every timing check.
    const double start_ = queue_.uptime();
};

// The poster is not trusted here, yet every invalid case gets the "choose a key" error and no
// alert. So validation runs before the permission check.
TEST_F(KeyShortcutSending, InvalidShortcutsAreRefusedBeforeAnyPermissionCheck) {
    poster_.trusted = false;
    KeyShortcut strayFlag(8, control);
    strayFlag.flags |= 0x1;
    const KeyShortcut cases[] = {
        KeyShortcut(127, 0),   KeyShortcut(54, 0),     KeyShortcut(63, command),
        KeyShortcut(8, 0, 60), KeyShortcut(8, 0, 200), strayFlag,
    };
    for (const KeyShortcut& shortcut : cases)
        send(shortcut);
    queue_.advance(2);
    EXPECT_EQ(results_, std::vector<std::optional<std::string>>(
                            std::size(cases), L("Vælg først en tast i Indstillinger.",
                                                "Choose a key in Settings first.")));
    EXPECT_TRUE(alerts_.empty());
    EXPECT_TRUE(poster_.posted.empty());
}

// The alert names XTEST and does not mention "System". It comes once, together with the error
// result, and no timer is left pending.
TEST_F(KeyShortcutSending, WithoutSyntheticKeysTheUserIsToldOnceAndNothingIsPosted) {
    poster_.trusted = false;
    send(KeyShortcut(8, control));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].message,
              L("Tillad Trakko at trykke din genvej", "Allow Trakko to press your shortcut"));
    EXPECT_NE(alerts_[0].informativeText.find("XTEST"), std::string::npos);
    EXPECT_EQ(alerts_[0].informativeText.find("System"), std::string::npos);
    EXPECT_EQ(alerts_[0].button, "OK");
    EXPECT_EQ(results_,
              (std::vector<std::optional<std::string>>{
                  L("Genvejen blev ikke trykket. Sessionen tillader ikke syntetiske taster.",
                    "The shortcut was not pressed. This session does not allow synthetic keys.")}));
    EXPECT_EQ(queue_.activeTimers(), 0u);
    EXPECT_TRUE(poster_.posted.empty());
}

// With no keys held, the stroke is posted inside send and the result arrives at once, with no
// timer.
TEST_F(KeyShortcutSending, WithTheKeyboardLetGoTheShortcutIsPressedAtOnce) {
    send(KeyShortcut(8, control | shift));
    ASSERT_EQ(poster_.posted.size(), 1u);
    EXPECT_EQ(poster_.posted[0].stroke, (KeyStroke{8, control | shift}));
    EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_EQ(queue_.activeTimers(), 0u);
}

// Option is held for 0.5 s. The stroke goes out within one pollInterval after release and carries
// only the shortcut's own flags.
TEST_F(KeyShortcutSending, AHeldModifierDelaysTheShortcutUntilItIsReleased) {
    // The gesture of an Option rule ends with Option still down.
    keys_.held = option;
    send(KeyShortcut(17, control));
    queue_.advance(0.5);
    EXPECT_TRUE(poster_.posted.empty());
    EXPECT_TRUE(results_.empty());

    keys_.held = 0;
    queue_.advance(0.1);
    ASSERT_EQ(poster_.posted.size(), 1u);
    EXPECT_EQ(poster_.posted[0].stroke, (KeyStroke{17, control})) << "without the user's Option";
    EXPECT_GT(poster_.posted[0].at, start_ + 0.5);
    EXPECT_LE(poster_.posted[0].at, start_ + 0.5 + KeyShortcutSender::pollInterval + 1e-9);
    EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{std::nullopt}));
}

// Command stays down the whole time. The error arrives between modifierWait and modifierWait plus
// one pollInterval after the start, and nothing is posted.
TEST_F(KeyShortcutSending, AModifierStillHeldAfterTheWaitFailsWithoutPosting) {
    keys_.held = command;
    send(KeyShortcut(8, 0));
    queue_.advance(0.79);
    EXPECT_TRUE(results_.empty()) << "still waiting before 0.8 s";
    queue_.advance(1.0);
    EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{
                            L("Slip tasterne, og prøv igen. Genvejen blev ikke trykket.",
                              "Release the keys and try again. The shortcut was not pressed.")}));
    EXPECT_GE(completedAt_, start_ + KeyShortcutSender::modifierWait);
    EXPECT_LE(completedAt_,
              start_ + KeyShortcutSender::modifierWait + KeyShortcutSender::pollInterval);
    EXPECT_TRUE(poster_.posted.empty());
    EXPECT_EQ(queue_.activeTimers(), 0u);
}

// The first stroke goes out at the start. The second goes out at start + secondKeyDelay with no
// modifiers, and completion waits for it.
TEST_F(KeyShortcutSending, ASecondKeyFollowsAfterAPauseWithoutModifiers) {
    send(KeyShortcut(8, command | option, 48));
    ASSERT_EQ(poster_.posted.size(), 1u);
    EXPECT_TRUE(results_.empty()) << "done only once both keys are pressed";

    queue_.advance(1);
    ASSERT_EQ(poster_.posted.size(), 2u);
    EXPECT_EQ(poster_.posted[0].stroke, (KeyStroke{8, command | option}));
    EXPECT_EQ(poster_.posted[0].at, start_);
    EXPECT_EQ(poster_.posted[1].stroke, (KeyStroke{48, 0}));
    EXPECT_DOUBLE_EQ(poster_.posted[1].at, start_ + KeyShortcutSender::secondKeyDelay);
    EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_DOUBLE_EQ(completedAt_, start_ + KeyShortcutSender::secondKeyDelay);
}

// Key 10 is missing whether it is the main key or the second key. Both sends fail and nothing is
// posted, so every key is checked before the first stroke.
TEST_F(KeyShortcutSending, AKeyMissingFromTheKeyboardPostsNoPartOfTheShortcut) {
    const std::string failure =
        L("Genvejen kunne ikke trykkes.", "The shortcut could not be pressed.");
    poster_.missingKeys = {10};
    send(KeyShortcut(10, control));
    send(KeyShortcut(8, control, 10));
    queue_.advance(1);
    EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{failure, failure}));
    EXPECT_TRUE(poster_.posted.empty());
}

// A sender destroyed while it waits neither posts a stroke nor calls the callback once the keys
// are released.
TEST_F(KeyShortcutSending, ASenderGoneWhileWaitingPostsNothingLater) {
    keys_.held = shift;
    send(KeyShortcut(8, 0));
    sender_.reset();
    keys_.held = 0;
    queue_.advance(1);
    EXPECT_TRUE(poster_.posted.empty());
    EXPECT_TRUE(results_.empty());
}

} // namespace
} // namespace kavo
