/*
 * Checks ApplicationOpener over a fake workspace and a fake main queue with simulated time. open()
 * activates a running app or launches an installed one and must complete exactly once, within
 * activateWait or launchWait. hide() asks the workspace and completes within hideWait. Failures
 * are written through the log callback. The Fixture's play() replays timed workspace replies
 * relative to the call and then moves on to 10 s, past every bound. Each case also checks the
 * workspace call log and that no timer is left active.
 */
#include "trakko/ApplicationOpener.h"

#include "core/AppLanguage.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeWorkspace.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavo {
namespace {

// The one app id used throughout; each case registers its desktop file as needed.
const std::string editor = "org.gnome.TextEditor";

// A step of the desktop's script, at a time after the call.
struct Step {
    // Seconds after the operation's call, not absolute uptime.
    double at;
    std::function<void(FakeWorkspace&)> act;
};

// The log callback collects every line the opener writes, so tests can compare it whole.
struct Fixture {
    FakeWorkspace workspace;
    FakeMainQueue queue;
    std::vector<std::string> logLines;
    std::unique_ptr<ApplicationOpener> opener = std::make_unique<ApplicationOpener>(
        workspace, queue, [this](const std::string& line) { logLines.push_back(line); });

    // Plays the script from the call's time on, then lets 10 s pass.
    void play(const std::vector<Step>& script) {
        // Each advance is a difference from the current uptime, so steps must be listed in
        // ascending at.
        const double start = queue.uptime();
        for (const Step& step : script) {
            queue.advance(start + step.at - queue.uptime());
            step.act(workspace);
        }
        // 10 s passes every bound these tests use. A window at 6.0 s counts as late, so launchWait
        // is under 6.0.
        queue.advance(start + 10.0 - queue.uptime());
    }
};

// app is the reported bundle id, errorCode the reported code, and at the seconds from the call to
// the completion.
struct OpenOutcome {
    std::optional<std::string> app;
    std::optional<int> errorCode;
    double at;
};

// From the cases: a late confirmation at 1.5 s is ignored, so activateWait is under 1.5. With no
// reply, a still-running app is reported at activateWait. A negative reply after the app quit
// reports nothing. A launch reports when its window appears and only then asks for activation. A
// second launcher reply is not heard.
TEST(ApplicationOpener, OpenCompletesExactlyOnceWithinItsBoundWhateverTheDesktopDoes) {
    enum class Setup { running, hiddenRunning, installed, nothing };
    struct Case {
        const char* label;
        Setup setup;
        std::vector<Step> script;
        std::vector<std::string> calls;
        OpenOutcome expected;
    };
    const RunningApp launched{editor, "Text Editor",
                              "/usr/share/applications/org.gnome.TextEditor.desktop"};
    // The expected outcome of the refusal case carries this error's code.
    const WorkspaceError refused{"g-exec-error-quark", 8, "Failed to execute child process"};
    const std::vector<Case> cases = {
        {"running: activated, reported once in front",
         Setup::running,
         {{0.2, [](FakeWorkspace& w) { w.replyActivate(true); }}},
         {"activate " + editor},
         {editor, {}, 0.2}},
        {"hidden running app: activation brings it back, no launch",
         Setup::hiddenRunning,
         {{0.1, [](FakeWorkspace& w) { w.replyActivate(true); }}},
         {"activate " + editor},
         {editor, {}, 0.1}},
        {"running: activation never confirmed, still reported while it runs",
         Setup::running,
         {},
         {"activate " + editor},
         {editor, {}, ApplicationOpener::activateWait}},
        {"running: quits before coming to the front",
         Setup::running,
         {{0.3,
           [](FakeWorkspace& w) {
               // The app is gone before the negative reply, so the opener reports no app.
               w.running.clear();
               w.replyActivate(false);
           }}},
         {"activate " + editor},
         {{}, {}, 0.3}},
        {"running: a late confirmation after the bound changes nothing",
         Setup::running,
         {{1.5, [](FakeWorkspace& w) { w.replyActivate(true); }}},
         {"activate " + editor},
         {editor, {}, ApplicationOpener::activateWait}},
        {"installed: launched, reported when its window appears, then raised",
         Setup::installed,
         {{2.0, [&](FakeWorkspace& w) { w.replyLaunch(launched); }}},
         {"launch " + editor, "activate " + editor},
         {editor, {}, 2.0}},
        {"installed: no window ever appears",
         Setup::installed,
         {},
         {"launch " + editor},
         {{}, {}, ApplicationOpener::launchWait}},
        {"installed: a window after the bound is ignored",
         Setup::installed,
         {{6.0, [&](FakeWorkspace& w) { w.replyLaunch(launched); }}},
         {"launch " + editor},
         {{}, {}, ApplicationOpener::launchWait}},
        {"installed: the launcher refuses",
         Setup::installed,
         {{0.1, [&](FakeWorkspace& w) { w.replyLaunch(std::nullopt, refused); }}},
         {"launch " + editor},
         {{}, 8, 0.1}},
        {"installed: a launcher that answers twice is heard once",
         Setup::installed,
         {{0.5, [&](FakeWorkspace& w) { w.replyLaunch(launched); }},
          {0.7, [&](FakeWorkspace& w) { w.replyLaunch(std::nullopt, refused); }}},
         {"launch " + editor, "activate " + editor},
         {editor, {}, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        // Installed registers the desktop file; the running setups also start the app, hidden or
        // not.
        if (c.setup != Setup::nothing)
            f.workspace.installed[editor] = "/usr/share/applications/org.gnome.TextEditor.desktop";
        if (c.setup == Setup::running || c.setup == Setup::hiddenRunning)
            f.workspace.run(editor, "Text Editor", c.setup == Setup::hiddenRunning);
        // Outcome times are measured from here, not from uptime zero.
        const double start = f.queue.uptime();
        std::vector<OpenOutcome> outcomes;
        f.opener->open(editor,
                       [&](std::optional<RunningApp> app, std::optional<WorkspaceError> error) {
                           outcomes.push_back({app ? std::optional(app->bundleID) : std::nullopt,
                                               error ? std::optional(error->code) : std::nullopt,
                                               f.queue.uptime() - start});
                       });
        f.play(c.script);
        // Exactly one completion, even with late, missing or doubled replies.
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].app, c.expected.app);
        EXPECT_EQ(outcomes[0].errorCode, c.expected.errorCode);
        EXPECT_NEAR(outcomes[0].at, c.expected.at, 1e-9);
        EXPECT_EQ(f.workspace.calls, c.calls);
        // Whichever path ends the operation, it must leave no timer behind.
        EXPECT_EQ(f.queue.activeTimers(), 0u);
    }
}

// An app that is neither running nor installed completes synchronously, with a code 1 error in
// either language. The error is logged with the "kavo flow: " prefix, no workspace call is made
// and no timer is started.
TEST(ApplicationOpener, AnAppNeitherRunningNorInstalledFailsInsideTheCall) {
    Fixture f;
    std::optional<WorkspaceError> reported;
    int completions = 0;
    f.opener->open("org.example.Missing",
                   [&](std::optional<RunningApp> app, std::optional<WorkspaceError> error) {
                       ++completions;
                       EXPECT_FALSE(app);
                       reported = error;
                   });
    // Checked before the queue is advanced at all.
    ASSERT_EQ(completions, 1); // before the queue ran at all
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->domain, "KavoVevu");
    EXPECT_EQ(reported->code, 1);
    EXPECT_TRUE(reported->localizedDescription ==
                    "Appen er ikke installeret: org.example.Missing" ||
                reported->localizedDescription == "The app is not installed: org.example.Missing")
        << reported->localizedDescription;
    EXPECT_EQ(f.logLines, std::vector<std::string>{"kavo flow: " + reported->localizedDescription});
    EXPECT_TRUE(f.workspace.calls.empty());
    EXPECT_EQ(f.queue.activeTimers(), 0u);

    // Without a completion the failure is still logged.
    f.opener->open("org.example.Missing");
    EXPECT_EQ(f.logLines.size(), 2u);
}

// The launcher's error goes to the completion unchanged. The log line joins the prefix, a fixed
// text, the id and the launcher's own text.
TEST(ApplicationOpener, TheLaunchersRefusalIsLoggedWithTheIdAndItsText) {
    Fixture f;
    f.workspace.installed[editor] = "/usr/share/applications/org.gnome.TextEditor.desktop";
    std::optional<WorkspaceError> reported;
    f.opener->open(editor, [&](auto, std::optional<WorkspaceError> error) { reported = error; });
    const WorkspaceError refused{"g-exec-error-quark", 8,
                                 "Failed to execute child process \"gnome-text-editor\""};
    f.workspace.replyLaunch(std::nullopt, refused);
    EXPECT_EQ(reported, refused);
    EXPECT_EQ(
        f.logLines,
        std::vector<std::string>{
            "kavo flow: kunne ikke åbne org.gnome.TextEditor: Failed to execute child process "
            "\"gnome-text-editor\""});
}

// A confirmation at 0.9 s comes too late, while a hide at 0.5 s is seen at the deadline, so 0.5 <
// hideWait < 0.9. An app already hidden reports true at once without asking. With no reply, the
// app's state at hideWait decides the result.
TEST(ApplicationOpener, HideReportsWithinItsBound) {
    struct Case {
        const char* label;
        bool hiddenBefore;
        std::vector<Step> script;
        bool expected;
        double at;
        bool hideCalled;
    };
    // running.at throws for an absent id, so this is used only while the editor runs.
    const auto hideNow = [](FakeWorkspace& w) { w.running.at(editor).hidden = true; };
    const std::vector<Case> cases = {
        {"already hidden: true at once, nothing asked", true, {}, true, 0.0, false},
        {"confirmed hidden",
         false,
         {{0.3,
           [&](FakeWorkspace& w) {
               hideNow(w);
               w.replyHide(true);
           }}},
         true,
         0.3,
         true},
        {"app quit meanwhile",
         false,
         {{0.2,
           [](FakeWorkspace& w) {
               w.running.clear();
               w.replyHide(false);
           }}},
         false,
         0.2,
         true},
        {"never confirmed and still visible", false, {}, false, ApplicationOpener::hideWait, true},
        {"never confirmed but hidden by the deadline",
         false,
         {{0.5, hideNow}},
         true,
         ApplicationOpener::hideWait,
         true},
        {"confirmation after the bound changes nothing",
         false,
         {{0.9,
           [&](FakeWorkspace& w) {
               hideNow(w);
               w.replyHide(true);
           }}},
         false,
         ApplicationOpener::hideWait,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        // The RunningApp returned here is what hide() is given.
        const RunningApp app = f.workspace.run(editor, "Text Editor", c.hiddenBefore);
        const double start = f.queue.uptime();
        std::vector<std::pair<bool, double>> outcomes;
        f.opener->hide(
            app, [&](bool hidden) { outcomes.emplace_back(hidden, f.queue.uptime() - start); });
        f.play(c.script);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].first, c.expected);
        EXPECT_NEAR(outcomes[0].second, c.at, 1e-9);
        EXPECT_EQ(f.workspace.calls, c.hideCalled ? std::vector<std::string>{"hide " + editor}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(f.queue.activeTimers(), 0u);
    }
}

// Destroying the opener with an open launch, an activation and a hide under way must silence all
// three. dolphin is running, so open() asks to activate it rather than launch it.
TEST(ApplicationOpener, OperationsUnderWayEndQuietlyWithTheOpener) {
    Fixture f;
    f.workspace.installed[editor] = "/usr/share/applications/org.gnome.TextEditor.desktop";
    f.workspace.installed["org.kde.dolphin"] = "/usr/share/applications/org.kde.dolphin.desktop";
    const RunningApp dolphin = f.workspace.run("org.kde.dolphin", "Dolphin");
    int completions = 0;
    f.opener->open(editor, [&](auto, auto) { ++completions; });
    f.opener->open("org.kde.dolphin", [&](auto, auto) { ++completions; });
    f.opener->hide(dolphin, [&](bool) { ++completions; });
    f.opener.reset();
    // These replies and the timers below all come after the opener is gone.
    f.workspace.replyLaunch(RunningApp{editor, "Text Editor", ""});
    f.workspace.replyActivate(true);
    f.workspace.replyHide(true);
    f.queue.advance(10.0);
    EXPECT_EQ(completions, 0);
    // No activation was asked for the launched app on behalf of an opener
    // that is gone.
    EXPECT_EQ(f.workspace.calls,
              (std::vector<std::string>{"launch " + editor, "activate org.kde.dolphin",
                                        "hide org.kde.dolphin"}));
}

} // namespace
} // namespace kavo
