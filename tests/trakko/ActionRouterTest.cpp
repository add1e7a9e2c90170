/*
 * Drives an ActionRouter built over a scripted desktop and checks what it asks of the workspace
 * and key poster, which toasts it shows and when it is free again. The fixture builds the router's
 * services from fakes and turns each feedback call into a string in `toasts`. The workspace fake
 * records each request in `calls` and holds it until the test answers with replyLaunch,
 * replyActivate or replyHide. Follow-up work runs only when the test drains or advances `queue`,
 * whose virtual time also decides the repeat window and the waits that free a busy router.
 */
#include "trakko/ActionRouter.h"

#include "core/AppLanguage.h"
#include "core/GestureBinding.h"
#include "core/GestureRule.h"
#include "platform/fake/FakeDefaultsDomain.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeOwnWindows.h"
#include "platform/fake/FakeWindowControl.h"
#include "platform/fake/FakeWorkspace.h"
#include "service/PlatformWording.h"
#include "trakko/ApplicationOpener.h"
#include "trakko/KeyShortcutSender.h"
#include "trakko/Keyboard.h"
#include "trakko/TrakkoStore.h"
#include "trakko/WindowPlacement.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

const std::string alpha = "dev.kavo.Alpha";
const std::string beta = "dev.kavo.Beta";
const std::string alphaFile = "/apps/dev.kavo.Alpha.desktop";
const std::string betaFile = "/apps/dev.kavo.Beta.desktop";
// Key codes the layout fake maps to the letters a, b and c in the constructor.
constexpr KeyCode keyA = 0;
constexpr KeyCode keyB = 11;
constexpr KeyCode keyC = 8;

// How a toast with a visibility is written down in `toasts`.
std::string shown(const std::string& title) {
    return title + " shown";
}
std::string hidden(const std::string& title) {
    return title + " hidden";
}
// Written when feedback arrives without a title.
const std::string takenAway = "-";

// A shake rule; a null `key` means the rule needs no held letter, and the modifier defaults to
// none.
GestureRule rule(std::optional<KeyCode> key, GestureAction action,
                 ShakeAction::Modifier modifier = ShakeAction::Modifier::none) {
    GestureRule rule;
    rule.modifier = modifier;
    rule.keyCode = key;
    rule.gesture = Gesture::shake;
    rule.action = std::move(action);
    return rule;
}

// A router over a scripted desktop: Alpha and Beta are installed, nothing
// runs, a shake opens Alpha and a circle Beta, and the toasts are written
// down as "<title> shown", "<title> hidden", a bare title, or "-" when the
// toast is taken away.
class Routing : public ::testing::Test {
public:
    // Opening bindings for shake and circle are saved with no letter rules, and moving to the
    // pointer's screen stays off until a case turns it on.
    Routing() {
        workspace.installed = {{alpha, alphaFile}, {beta, betaFile}};
        installed.apps = {InstalledApp{alpha, "Alpha", alphaFile, AppIcon{"alpha-icon", ""}},
                          InstalledApp{beta, "Beta", betaFile, AppIcon{}}};
        layout.switchTo({{keyA, "a"}, {keyB, "b"}, {keyC, "c"}});
        MotionSettings motion;
        motion.gestures = {GestureBinding::opening(Gesture::shake, alpha, true),
                           GestureBinding::opening(Gesture::circle, beta, true)};
        motion.shortcuts.clear();
        store->motion = motion;
        store->saveMotion();
        store->setMoveToPointerScreen(false);
        makeRouter();
    }

    // Makes a new router each time, so a case starts with no busy state or pending repeat from the
    // one before.
    void makeRouter() {
        router = std::make_unique<ActionRouter>(ActionRouter::Services{
            *store, opener, sender, keyboard, placement, workspace, installed, own, keys, queue,
            [this](const std::string& line) { logged.push_back(line); }});
        // Counts actions the router starts; dropped gestures must leave it at zero.
        router->beforeAction = [this] { ++actions; };
        // Keeps the icon of the latest feedback call, and writes a missing title as `takenAway`
        // and a missing visibility as the bare title.
        router->feedback = [this](const std::optional<std::string>& title, const AppIcon& icon,
                                  std::optional<FeedbackVisibility> visibility) {
            lastIcon = icon;
            if (!title)
                toasts.push_back(takenAway);
            else if (!visibility)
                toasts.push_back(*title);
            else
                toasts.push_back(*visibility == FeedbackVisibility::shown ? shown(*title)
                                                                          : hidden(*title));
        };
    }

    // Opens Alpha with a shake and lets its window appear; forgets the
    // requests that took.
    RunningApp openAlpha() {
        // Nothing runs, so the shake launches Alpha rather than activating it.
        workspace.running.clear();
        router->handle(Gesture::horizontal, 0);
        EXPECT_EQ(workspace.calls.back(), "launch " + alpha);
        // Alpha now runs with window title "Alpha" and the launch is answered with it; draining
        // the queue runs the work that follows.
        const RunningApp app = workspace.run(alpha, "Alpha");
        workspace.replyLaunch(app);
        queue.runUntilIdle();
        // The request logs are cleared but `toasts` is not, so callers see both opening toasts
        // unless they clear it.
        workspace.calls.clear();
        workspace.launches.clear();
        workspace.activations.clear();
        return app;
    }

    FakeMainQueue queue;
    FakeWorkspace workspace;
    FakeInstalledApps installed;
    FakeOwnWindows own;
    FakeKeyState keys;
    FakeKeyPoster poster;
    FakeKeyboardLayout layout;
    FakeDefaultsDomain defaults;
    FakeDefaultsDomain earlier;
    FakeLoginItems login;
    FakeDisplays displays;
    FakeWindowControl windows;
    std::vector<std::string> logged;
    // Built from the defaults, installed-apps and login fakes declared above it.
    std::unique_ptr<TrakkoStore> store =
        std::make_unique<TrakkoStore>(defaults, earlier, installed, login);
    ApplicationOpener opener{workspace, queue,
                             [this](const std::string& line) { logged.push_back(line); }};
    KeyShortcutSender sender{queue, keys, poster, [](const KeyShortcutSender::Alert&) {}};
    Keyboard keyboard{layout};
    WindowPlacement placement{displays, windows, queue};
    // Null until makeRouter(); one test resets it to destroy the router mid-launch.
    std::unique_ptr<ActionRouter> router;
    std::vector<std::string> toasts;
    AppIcon lastIcon;
    int actions = 0;
};

// Each of these drops the gesture without a word and without touching the
// desktop.
TEST_F(Routing, GesturesAreDroppedWhileTheyMayNotRun) {
    struct Case {
        const char* name;
        std::function<void(Routing&)> arrange;
    };
    const Case cases[] = {
        {"modal dialog", [](Routing& t) { t.own.modal = true; }},
        {"sheet", [](Routing& t) { t.own.sheet = true; }},
        {"feature off", [](Routing& t) { t.store->setEnabled(false); }},
        {"ignored app in front",
         [](Routing& t) {
             t.store->setIgnoredBundleIDs({"dev.kavo.Ignored"});
             t.workspace.frontmost = "dev.kavo.Ignored";
         }},
    };
    // Every case first restores all four conditions, so only the one it arranges can be why the
    // gestures are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own = FakeOwnWindows{};
        store->setEnabled(true);
        store->setIgnoredBundleIDs({});
        workspace.frontmost.reset();
        workspace.calls.clear();
        toasts.clear();
        actions = 0;
        c.arrange(*this);
        // Both a shake and a circle are tried; neither may reach the workspace, show a toast,
        // count an action or leave the router busy.
        router->handle(Gesture::horizontal, 0);
        router->handle(Gesture::circle, 0);
        EXPECT_TRUE(workspace.calls.empty());
        EXPECT_TRUE(toasts.empty());
        EXPECT_EQ(actions, 0);
        EXPECT_FALSE(router->isBusy());
    }
}

// A rule with a held letter comes before one without; the letter is read
// only when a candidate rule has one.
TEST_F(Routing, HeldLettersPickTheRule) {
    struct Case {
        const char* name;
        bool readable;
        std::set<KeyCode> down;
        std::vector<std::string> calls;
        std::vector<std::string> toasts;
    };
    // The wording the router shows when held keys cannot be read, in the form L picks.
    const std::string noKeys =
        L(PlatformWording::letterShortcutsNeedX11, PlatformWording::letterShortcutsNeedX11English);
    const Case cases[] = {
        {"letter held", true, {keyA}, {"launch " + beta}, {shown("Beta")}},
        {"no letter held", true, {}, {"launch " + alpha}, {shown("Alpha")}},
        {"another letter held", true, {keyB}, {"launch " + alpha}, {shown("Alpha")}},
        // Even though the rule without a letter would do.
        {"keys unreadable", false, {keyA}, {}, {noKeys}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The letter rule, for Beta, is listed first and the letterless one, for Alpha, second;
        // holding `keyB` does not match the letter rule, so Alpha opens.
        store->motion.shortcuts = {rule(keyA, GestureAction::withBundleID(beta)),
                                   rule(std::nullopt, GestureAction::withBundleID(alpha))};
        store->saveMotion();
        makeRouter();
        workspace.calls.clear();
        toasts.clear();
        keys.readable = c.readable;
        keys.down = c.down;
        router->handle(Gesture::horizontal, 0);
        EXPECT_EQ(workspace.calls, c.calls);
        EXPECT_EQ(toasts, c.toasts);
        // Any pending launch is answered with nothing, so the router is not left busy for the next
        // case.
        if (!workspace.launches.empty()) workspace.replyLaunch(std::nullopt);
        workspace.launches.clear();
        queue.runUntilIdle();
    }
}

TEST_F(Routing, KeysAreNotReadWithoutALetterRule) {
    store->motion.shortcuts = {
        rule(std::nullopt, GestureAction::withBundleID(beta), ShakeAction::Modifier::option),
        rule(keyA, GestureAction::withBundleID(beta), ShakeAction::Modifier::command)};
    store->saveMotion();
    // The option rule needs no letter and the command rule cannot apply, so keys are never checked
    // (`readableChecks` stays 0), and the stray bit beside option must not block the match.
    router->handle(Gesture::horizontal, Modifier::option | 0x100); // a stray device bit
    EXPECT_EQ(workspace.calls, std::vector<std::string>{"launch " + beta});
    EXPECT_EQ(keys.readableChecks, 0);
}

TEST_F(Routing, OpeningShowsTheAppAtOnceAndAgainWhenItIsOpen) {
    // The first toast comes before the launch is answered, with Alpha's title and icon, and the
    // router stays busy until that answer.
    router->handle(Gesture::horizontal, 0);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(toasts, std::vector<std::string>{shown("Alpha")});
    EXPECT_EQ(lastIcon, (AppIcon{"alpha-icon", ""}));
    EXPECT_TRUE(router->isBusy());

    // A second gesture while the first is under way is dropped.
    router->handle(Gesture::circle, 0);
    EXPECT_EQ(workspace.calls, std::vector<std::string>{"launch " + alpha});

    // The answered launch's window title brings a second toast; the repeat is recorded under
    // shake, not horizontal, which lets the vertical axis repeat it too.
    workspace.replyLaunch(workspace.run(alpha, "Alpha Window"));
    queue.runUntilIdle();
    EXPECT_FALSE(router->isBusy());
    EXPECT_EQ(toasts, (std::vector<std::string>{shown("Alpha"), shown("Alpha Window")}));
    EXPECT_EQ(router->repeatState().gesture, Gesture::shake);
}

// Open Alpha, then make a second gesture: within three seconds on the same
// display it hides Alpha; anything else opens (raises) it again.
TEST_F(Routing, ARepeatSoonAfterOpeningHidesTheApp) {
    struct Case {
        const char* name;
        double after;
        Gesture second;
        std::function<void(Routing&)> arrange;
        std::string call;
        std::string toast;
    };
    // Two 1920-wide screens side by side, the pointer at (100, 100) on the left one, and moving to
    // the pointer's screen on.
    const auto twoDisplays = [](Routing& t) {
        t.displays.all = {Screen{Rect{{0, 0}, {1920, 1080}}, Rect{{0, 0}, {1920, 1050}}},
                          Screen{Rect{{1920, 0}, {1920, 1080}}, Rect{{1920, 0}, {1920, 1050}}}};
        t.displays.pointer = Point{100, 100};
        t.store->setMoveToPointerScreen(true);
    };
    // The 2.9 s and 3.1 s cases straddle the repeat window measured in virtual time from the
    // opening.
    const Case cases[] = {
        {"same gesture at 2.9 s", 2.9, Gesture::horizontal, {}, "hide " + alpha, hidden("Alpha")},
        {"other axis of the shake", 1.0, Gesture::vertical, {}, "hide " + alpha, hidden("Alpha")},
        {"same gesture at 3.1 s",
         3.1,
         Gesture::horizontal,
         {},
         "activate " + alpha,
         shown("Alpha")},
        {"another gesture for the app", 1.0, Gesture::circle,
         [](Routing& t) {
             t.store->setBinding(Gesture::circle, GestureAction::withBundleID(alpha), true);
         },
         "activate " + alpha, shown("Alpha")},
        {"same display", 1.0, Gesture::horizontal, twoDisplays, "hide " + alpha, hidden("Alpha")},
        {"another display", 1.0, Gesture::horizontal,
         [&](Routing& t) {
             twoDisplays(t);
             // Posted, so the pointer moves to x = 2500, past the first screen's 1920, only while
             // openAlpha drains the queue: Alpha opens on the left screen and the repeat comes
             // from the right one.
             t.queue.post([&t] { t.displays.pointer = Point{2500, 100}; });
         },
         "activate " + alpha, shown("Alpha")},
        {"app already hidden", 1.0, Gesture::horizontal,
         [](Routing& t) { t.queue.post([&t] { t.workspace.running[alpha].hidden = true; }); },
         "activate " + alpha, shown("Alpha")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.running.clear();
        workspace.calls.clear();
        workspace.launches.clear();
        workspace.activations.clear();
        workspace.hides.clear();
        displays.all.clear();
        store->setMoveToPointerScreen(false);
        // Restores circle to Beta, which one case rebinds to Alpha.
        store->setBinding(Gesture::circle, GestureAction::withBundleID(beta), true);
        makeRouter();
        // Arranged before openAlpha, so anything posted here runs while Alpha opens, after the
        // launch but before the second gesture.
        if (c.arrange) c.arrange(*this);
        openAlpha();
        toasts.clear();
        // Moves virtual time by the case's seconds between the opening and the second gesture.
        queue.advance(c.after);
        router->handle(c.second, 0);
        EXPECT_EQ(workspace.calls, std::vector<std::string>{c.call});
        // A hide clears the pending repeat at once; the fake marks Alpha hidden before the hide is
        // answered.
        if (c.call.rfind("hide", 0) == 0) {
            EXPECT_TRUE(router->repeatState().gesture == std::nullopt);
            workspace.running[alpha].hidden = true;
            workspace.replyHide(true);
        } else {
            workspace.replyActivate(true);
        }
        queue.runUntilIdle();
        EXPECT_EQ(toasts.back(), c.toast);
        EXPECT_FALSE(router->isBusy());
    }
}

TEST_F(Routing, AThirdRepeatOpensTheAppAgain) {
    // Open, hide on the first repeat, then activate on the second; the repeat still names Alpha
    // afterwards.
    openAlpha();
    router->handle(Gesture::horizontal, 0);
    workspace.running[alpha].hidden = true;
    workspace.replyHide(true);
    queue.runUntilIdle();
    router->handle(Gesture::horizontal, 0);
    EXPECT_EQ(workspace.calls, (std::vector<std::string>{"hide " + alpha, "activate " + alpha}));
    workspace.running[alpha].hidden = false;
    workspace.replyActivate(true);
    queue.runUntilIdle();
    EXPECT_EQ(toasts.back(), shown("Alpha"));
    EXPECT_EQ(router->repeatState().action, GestureAction::withBundleID(alpha));
}

TEST_F(Routing, AnAppThatCannotBeOpenedTakesTheToastAwayAndEndsTheRepeat) {
    openAlpha();
    // A bundle ID that is not installed has no title, so the toast uses the generic name and is
    // then taken away; the first two toasts are those openAlpha left.
    store->setBinding(Gesture::circle, GestureAction::withBundleID("dev.kavo.Missing"), true);
    router->handle(Gesture::circle, 0);
    EXPECT_EQ(toasts, (std::vector<std::string>{shown("Alpha"), shown("Alpha"),
                                                shown(L("appen", "the app")), takenAway}));
    EXPECT_FALSE(router->isBusy());
    EXPECT_FALSE(router->repeatState().gesture);

    // The launcher refuses: the same, with a log line naming the app.
    toasts.clear();
    logged.clear();
    store->setBinding(Gesture::circle, GestureAction::withBundleID(beta), true);
    router->handle(Gesture::circle, 0);
    // The launch is refused with an error, whose message ends the log line after the app's title.
    workspace.replyLaunch(std::nullopt, WorkspaceError{"GLib", 2, "Failed to execute"});
    queue.runUntilIdle();
    EXPECT_EQ(toasts, (std::vector<std::string>{shown("Beta"), takenAway}));
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "Trakko kunne ikke vise Beta: Failed to execute");
}

// Whatever the desktop does not answer, the router is free again within
// the opener's and the sender's bounds.
TEST_F(Routing, ADesktopThatNeverAnswersLeavesTheRouterFreeInBoundedTime) {
    // Each case leaves one desktop request unanswered; advancing 50 ms past the matching wait
    // bound must free the router.
    struct Case {
        const char* name;
        std::function<void(Routing&)> act;
        double bound;
    };
    const Case cases[] = {
        {"launch", [](Routing& t) { t.router->handle(Gesture::horizontal, 0); },
         ApplicationOpener::launchWait},
        {"activate",
         [](Routing& t) {
             t.workspace.run(alpha, "Alpha");
             t.router->handle(Gesture::horizontal, 0);
         },
         ApplicationOpener::activateWait},
        {"hide",
         [](Routing& t) {
             t.workspace.run(alpha, "Alpha");
             t.router->handle(Gesture::horizontal, 0);
             t.workspace.replyActivate(true);
             t.queue.runUntilIdle();
             t.router->handle(Gesture::horizontal, 0);
         },
         ApplicationOpener::hideWait},
        {"shortcut with a modifier held",
         [](Routing& t) {
             t.store->setBinding(Gesture::shake,
                                 GestureAction::withShortcut(KeyShortcut(keyC, Modifier::control)),
                                 true);
             // Option stays held with no release, so only the sender's bound frees the router.
             t.keys.held = Modifier::option;
             t.router->handle(Gesture::horizontal, 0);
         },
         KeyShortcutSender::modifierWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake, so no reply or running app is left over from the case before.
        workspace = FakeWorkspace{};
        workspace.installed = {{alpha, alphaFile}, {beta, betaFile}};
        keys.held = 0;
        store->setBinding(Gesture::shake, GestureAction::withBundleID(alpha), true);
        makeRouter();
        c.act(*this);
        ASSERT_TRUE(router->isBusy());
        queue.advance(c.bound + 0.05);
        EXPECT_FALSE(router->isBusy());
    }
}

TEST_F(Routing, ShortcutsSayWhatWasPressed) {
    struct Case {
        const char* name;
        std::optional<KeyShortcut> shortcut;
        bool trusted;
        std::vector<std::string> toasts;
        int posted;
    };
    // Without trust nothing is posted and the toast says so; a shortcut with no key chosen, or
    // none at all, posts nothing and shows no toast.
    const Case cases[] = {
        {"pressed",
         KeyShortcut(keyC, Modifier::control),
         true,
         {L("Trykkede ", "Pressed ") + "Ctrl+C"},
         1},
        {"not pressed",
         KeyShortcut(keyC, Modifier::control),
         false,
         {L("Genvejen blev ikke trykket", "The shortcut was not pressed")},
         0},
        {"no key chosen", KeyShortcut(127, 0), true, {}, 0},
        {"no shortcut", std::nullopt, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeRouter();
        openAlpha();
        toasts.clear();
        poster.posted.clear();
        poster.trusted = c.trusted;
        store->setBinding(Gesture::circle, GestureAction::withShortcut(c.shortcut), true);
        router->handle(Gesture::circle, 0);
        // One second of virtual time lets the sender finish whatever it has pending.
        queue.advance(1.0);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(static_cast<int>(poster.posted.size()), c.posted);
        EXPECT_FALSE(router->isBusy());
        // A shortcut ends a pending repeat of the app.
        EXPECT_FALSE(router->repeatState().gesture);
    }
}

TEST_F(Routing, CompletionsAfterTheRouterIsGoneDoNothing) {
    // A launch is left pending when the router is destroyed; its reply and ten more seconds of
    // virtual time must show nothing.
    router->handle(Gesture::horizontal, 0);
    toasts.clear();
    router.reset();
    workspace.replyLaunch(workspace.run(alpha, "Alpha"));
    queue.advance(10);
    EXPECT_TRUE(toasts.empty());
}

} // namespace
} // namespace kavo
