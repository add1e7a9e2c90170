/*
 * Tests FocusCapture and TextInsertion. FocusCapture snapshots the focused element through a focus
 * probe, together with the current input revision. TextInsertion copies cleaned text and posts the
 * paste chord for the focused application's paste style. A capture taken at the start is later
 * compared with a fresh probe reading, and a bumped revision, a moved caret or a changed element
 * or application makes it stale. Insertion runs on the fake main queue, waits while modifiers are
 * held, and reports its outcome through a callback, with lastIssue naming any refusal.
 */
#include "dictation/FocusCapture.h"
#include "dictation/InputRevisions.h"
#include "dictation/TextInsertion.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeFocusProbe.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakePasteKeys.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// A normal text field with every field filled and a collapsed selection at 12. Each case starts
// from it and changes one thing.
FocusSnapshot textField() {
    FocusSnapshot focus;
    focus.pid = 4242;
    focus.appName = "Tekstbehandler";
    focus.element = ElementRef{"atspi::1.42:/org/a11y/atspi/accessible/7"};
    focus.inputFocus = ElementRef{"x11:0x3a00009"};
    focus.window = ElementRef{"x11:0x3a00007"};
    focus.selection = TextRange{12, 0};
    return focus;
}

// Members are public: the case tables change them through the fixture.
class FocusTest : public ::testing::Test {
public:
    FakeFocusProbe probe;
    // Bumping it stands for a click or key press made after the capture.
    InputRevisions revisions;
    FocusCapture focus{probe, revisions};
};

// Each case resets the probe to the text field before its change. The revision is bumped first, so
// the captured inputRevision is checked against a value that changed.
TEST_F(FocusTest, CaptureNamesWhyThereIsNoTarget) {
    struct Case {
        const char* name;
        std::function<void(FakeFocusProbe&)> setUp;
        std::string issue;
    };
    const std::vector<Case> cases = {
        {"no access to other applications", [](FakeFocusProbe& p) { p.available = false; },
         "Tilgængelighed mangler"},
        {"no application in front", [](FakeFocusProbe& p) { p.focus.reset(); },
         "Optagelsen startede fra dashboardet"},
        {"our own dashboard in front", [](FakeFocusProbe& p) { p.focus->ownApp = true; },
         "Optagelsen startede fra dashboardet"},
        {"a password field", [](FakeFocusProbe& p) { p.focus->secure = true; }, "Adgangskodefelt"},
        {"a text field", [](FakeFocusProbe&) {}, ""},
    };
    for (const auto& c : cases) {
        probe.available = true;
        probe.focus = textField();
        c.setUp(probe);
        revisions.bump();
        const auto target = focus.capture();
        // An empty issue means a target was captured, and the target then holds the probe's
        // snapshot unchanged.
        EXPECT_EQ(focus.captureIssue(), c.issue) << c.name;
        EXPECT_EQ(target.has_value(), c.issue.empty()) << c.name;
        if (target) {
            EXPECT_EQ(target->focus, textField());
            EXPECT_EQ(target->inputRevision, revisions.current());
        }
    }
}

// An unreadable element still counts as focused while the same window has input focus, and an
// unreadable selection is tolerated too. Another window of the same application with the same
// element also passes, even with its caret at 0. A moved caret, a new selection, a revision bump,
// another pid or element, no front application, or our own application in front all end the focus.
TEST_F(FocusTest, StillFocusedOnlyWhileNothingMoved) {
    struct Case {
        const char* name;
        std::function<void(FocusTest&)> change;
        bool still;
    };
    const std::vector<Case> cases = {
        {"nothing happened", [](FocusTest&) {}, true},
        {"the user clicked or typed", [](FocusTest& t) { t.revisions.bump(); }, false},
        {"another application", [](FocusTest& t) { t.probe.focus->pid = 99; }, false},
        {"another element",
         [](FocusTest& t) { t.probe.focus->element = ElementRef{"atspi::1.42:/other"}; }, false},
        {"the element cannot be read now, the same window has the keys",
         [](FocusTest& t) { t.probe.focus->element.reset(); }, true},
        {"the element cannot be read now, another window has the keys",
         [](FocusTest& t) {
             t.probe.focus->element.reset();
             t.probe.focus->inputFocus = ElementRef{"x11:0x3a0000f"};
         },
         false},
        {"the caret moved",
         [](FocusTest& t) {
             t.probe.focus->selection = TextRange{13, 0};
         },
         false},
        {"text got selected",
         [](FocusTest& t) {
             t.probe.focus->selection = TextRange{12, 4};
         },
         false},
        {"the selection cannot be read now", [](FocusTest& t) { t.probe.focus->selection.reset(); },
         true},
        {"another window of the same application, same element",
         [](FocusTest& t) {
             t.probe.focus->window = ElementRef{"x11:0x3a0000f"};
             t.probe.focus->selection = TextRange{0, 0};
         },
         true},
        {"no application in front any more", [](FocusTest& t) { t.probe.focus.reset(); }, false},
        {"our own window came to the front", [](FocusTest& t) { t.probe.focus->ownApp = true; },
         false},
    };
    for (const auto& c : cases) {
        // A fresh snapshot per case. Revisions are never reset, but capture records the current
        // value, so bumps from earlier cases do not matter.
        probe.focus = textField();
        const auto target = focus.capture();
        ASSERT_TRUE(target);
        c.change(*this);
        EXPECT_EQ(focus.isStillFocused(*target), c.still) << c.name;
    }
}

// A freshly started application may not answer in time at the start and
// answer at the end: the window with the keys decides then.
TEST_F(FocusTest, AnElementReadOnlyAtTheEndIsComparedByTheWindowWithTheKeys) {
    // The target is captured with no element. At the end the element is readable again, so the
    // comparison falls to the input-focus window: the same window passes and another one fails.
    probe.focus = textField();
    probe.focus->element.reset();
    const auto target = focus.capture();
    ASSERT_TRUE(target);

    probe.focus = textField();
    EXPECT_TRUE(focus.isStillFocused(*target));
    probe.focus->inputFocus = ElementRef{"x11:0x3a0000f"};
    EXPECT_FALSE(focus.isStillFocused(*target));
}

class InsertionTest : public ::testing::Test {
public:
    // Every insertion test starts from a focused text field.
    void SetUp() override { probe.focus = textField(); }

    // Starts a paste; the outcome lands in `outcome` when it is decided.
    void paste(
        std::string text, std::optional<FocusTarget> target,
        std::function<bool()> isAllowed = [] { return true; }) {
        // The completion stores the result, so outcome stays empty until the insertion decides.
        insertion->paste(std::move(text), std::move(target), std::move(isAllowed),
                         [this](bool pasted) { outcome = pasted; });
    }

    FakeMainQueue queue;
    FakeKeyState keyState;
    FakeKeyPoster poster;
    FakePasteKeys pasteKeys;
    FakeClipboard clipboard;
    FakeFocusProbe probe;
    InputRevisions revisions;
    FocusCapture focus{probe, revisions};
    // Held by unique_ptr so a test can destroy the insertion while a paste is still waiting.
    std::unique_ptr<TextInsertion> insertion =
        std::make_unique<TextInsertion>(queue, keyState, poster, pasteKeys, clipboard, focus);
    std::optional<bool> outcome;
};

// Each paste style has its own chord. standard uses control+v, terminal adds shift, and
// selectionTerminal uses shift+insert and also fills the selection buffer. In every style the
// emphasis marks and the trailing space are removed before the text goes on the clipboard.
TEST_F(InsertionTest, PastesCleanTextWithTheChordOfTheApplication) {
    struct Case {
        PasteStyle style;
        KeyStroke chord;
        bool selectionToo;
    };
    const std::vector<Case> cases = {
        {PasteStyle::standard, {FakePasteKeys::v, Modifier::control}, false},
        {PasteStyle::terminal, {FakePasteKeys::v, Modifier::control | Modifier::shift}, false},
        {PasteStyle::selectionTerminal, {FakePasteKeys::insert, Modifier::shift}, true},
    };
    for (const auto& c : cases) {
        probe.focus->pasteStyle = c.style;
        poster.posted.clear();
        clipboard = FakeClipboard{};
        outcome.reset();
        paste("**Hej** verden ", focus.capture());
        queue.runUntilIdle();
        EXPECT_EQ(outcome, true);
        EXPECT_EQ(insertion->lastIssue(), "");
        EXPECT_EQ(poster.posted, std::vector<KeyStroke>{c.chord});
        EXPECT_EQ(clipboard.text, "Hej verden") << "the text stays on the clipboard";
        EXPECT_EQ(clipboard.selection.has_value(), c.selectionToo);
    }
}

// While a modifier is held the paste waits on the queue. Releasing Shift after 1.0 s lets it go
// out within 0.05 s. If Shift stays down, the paste gives up between 1.49 s and 1.51 s with the
// held-key reason.
TEST_F(InsertionTest, AHeldModifierDelaysThePasteForAtMostOneAndAHalfSeconds) {
    const auto target = focus.capture();
    keyState.held = Modifier::shift;
    paste("Hej", target);
    queue.advance(1.0);
    EXPECT_FALSE(outcome) << "still waiting while Shift is held";
    keyState.held = 0;
    queue.advance(0.05);
    EXPECT_EQ(outcome, true);

    outcome.reset();
    keyState.held = Modifier::shift;
    paste("Hej", target);
    queue.advance(1.49);
    EXPECT_FALSE(outcome);
    queue.advance(0.02);
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(insertion->lastIssue(), "En genvejstast er stadig nede");
    EXPECT_EQ(poster.posted.size(), 1u) << "only the first paste went out";
}

// Every refusal is decided before the clipboard is written. Empty text and an untrusted key poster
// share one reason. An isAllowed that returns false gives the cancelled reason. A revision bump or
// caret move after the capture gives the focus-changed reason.
TEST_F(InsertionTest, RefusalsGiveTheirReasonAndLeaveTheClipboardAlone) {
    struct Case {
        const char* name;
        std::function<void(InsertionTest&)> setUp;
        std::string text;
        bool allowed;
        std::string issue;
    };
    const std::vector<Case> cases = {
        {"empty text", [](InsertionTest&) {}, "", true,
         "Tilgængelighed mangler eller teksten er tom"},
        {"posting keys is not possible", [](InsertionTest& t) { t.poster.trusted = false; }, "Hej",
         true, "Tilgængelighed mangler eller teksten er tom"},
        {"the session no longer wants it", [](InsertionTest&) {}, "Hej", false,
         "Indsættelsen blev annulleret"},
        {"a click while processing", [](InsertionTest& t) { t.revisions.bump(); }, "Hej", true,
         "Fokus ændret eller klik/tastning under behandling"},
        {"the caret moved",
         [](InsertionTest& t) {
             t.probe.focus->selection = TextRange{1, 0};
         },
         "Hej", true, "Fokus ændret eller klik/tastning under behandling"},
    };
    for (const auto& c : cases) {
        // Reset by assignment because the fixture's fakes are shared across cases.
        poster = FakeKeyPoster{};
        clipboard = FakeClipboard{};
        probe.focus = textField();
        outcome.reset();
        const auto target = focus.capture();
        c.setUp(*this);
        paste(c.text, target, [allowed = c.allowed] { return allowed; });
        queue.runUntilIdle();
        EXPECT_EQ(outcome, false) << c.name;
        EXPECT_EQ(insertion->lastIssue(), c.issue) << c.name;
        EXPECT_FALSE(clipboard.text) << c.name;
        EXPECT_TRUE(poster.posted.empty()) << c.name;
    }
}

// With no target, the paste captures the focus itself. A normal field is pasted into, but a
// password field is refused, and the clipboard keeps the previous paste's text.
TEST_F(InsertionTest, WithoutATargetAFreshCaptureDecides) {
    paste("Hej", std::nullopt);
    queue.runUntilIdle();
    EXPECT_EQ(outcome, true);

    outcome.reset();
    probe.focus->secure = true;
    paste("Hemmeligt", std::nullopt);
    queue.runUntilIdle();
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(clipboard.text, "Hej") << "a password field never gets the text";
}

// copy cleans the text first. A fenced block holding only whitespace cleans to nothing, so the
// clipboard keeps "før". A clipboard that refuses writes also makes copy return false.
TEST_F(InsertionTest, CopyRefusesTextThatCleansToNothing) {
    clipboard.text = "før";
    EXPECT_FALSE(insertion->copy("```\n \t\n```"));
    EXPECT_EQ(clipboard.text, "før");
    clipboard.refuses = true;
    EXPECT_FALSE(insertion->copy("Hej"));
}

// Destroying the insertion while it waits on a held option key means the completion never fires,
// even after the key is released and 2 s pass.
TEST_F(InsertionTest, APasteWaitingWhenTheInsertionGoesNeverAnswers) {
    keyState.held = Modifier::option;
    paste("Hej", focus.capture());
    insertion.reset();
    keyState.held = 0;
    queue.advance(2.0);
    EXPECT_FALSE(outcome);
}

} // namespace
} // namespace kavo
