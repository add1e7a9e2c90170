/*
 * Checks OverviewModel's state and actions over a VoicePagesRig session: the start card, the page
 * buttons, the word, token and cost figures, the prompt card and the copy button. Each test
 * changes the rig's secrets, permissions, store or clipboard, then reads model().state() or calls
 * a model action and checks the session or the fakes. OverviewRig builds the model on first use
 * and keeps it, so a test sets up the rig before it first asks the model. Dictations run through
 * the rig's startRecording and recordAndStop, and the queue is run by hand to let one finish.
 */
#include "app/pages/OverviewModel.h"

#include "dictation/AppStore.h"
#include "tests/app/VoicePagesRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

using StartCard = OverviewModel::StartCard;

// Builds the OverviewModel from the rig's session on first call and reuses it afterwards, so each
// case's changes to key, permissions and store are made before the model exists.
struct OverviewRig : testsupport::VoicePagesRig {
    OverviewModel& model() {
        if (!overview) overview = std::make_unique<OverviewModel>(session());
        return *overview;
    }
    std::unique_ptr<OverviewModel> overview;
};

// The card shows while the key or a permission is missing; a key found at
// start-up has a status that already says where it lives, and the card
// does not say it twice.
TEST(OverviewModelTest, TheStartCardNamesWhatIsMissing) {
    // One row per start-card situation; card is nullopt only when nothing is missing, and the flag
    // inside StartCard is true only in the rows without a key.
    struct Case {
        const char* name;
        bool key;
        MicrophoneAccess::Status microphone;
        bool keyboard;
        std::optional<std::string> apiStatus;
        std::optional<StartCard> card;
    };
    using Mic = MicrophoneAccess::Status;
    const std::vector<Case> cases = {
        {"all there", true, Mic::authorized, true, std::nullopt, std::nullopt},
        {"no key", false, Mic::authorized, true, std::nullopt,
         StartCard{"Tilføj din API-nøgle", true, {}}},
        {"key from start-up, no microphone", true, Mic::denied, true, std::nullopt,
         StartCard{
             "Nøgle gemt i Nøglering · endnu ikke testet", false, {"Giv adgang til mikrofonen"}}},
        {"tested key, no keyboard access", true, Mic::authorized, false,
         "Forbundet · 212 ms · model tilgængelig",
         StartCard{"Nøgle gemt i Nøglering · Forbundet · 212 ms · model tilgængelig",
                   false,
                   {"Giv adgang til genveje og indsættelse"}}},
        {"nothing yet", false, Mic::notDetermined, false, std::nullopt,
         StartCard{"Tilføj din API-nøgle",
                   true,
                   {"Giv adgang til mikrofonen", "Giv adgang til genveje og indsættelse"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverviewRig t;
        // The rig starts with a key in its secrets, so removing the keychain item is how a row
        // says there is no key.
        if (!c.key) t.secrets->remove(t.keychain.item());
        t.microphone.current = c.microphone;
        t.keys.available = c.keyboard;
        // Only a tested key has an API status; the expected title then joins the storage line and
        // this status with ' · ', while without one it ends in 'endnu ikke testet'.
        if (c.apiStatus) t.session().store().setApiStatus(*c.apiStatus);
        EXPECT_EQ(t.model().state().start, c.card);
    }
}

TEST(OverviewModelTest, TheStartCardsButtonsOpenTheirPages) {
    OverviewRig t;
    t.model().openApiPage();
    EXPECT_EQ(t.session().page(), Page::api);
    t.model().openPreferences();
    EXPECT_EQ(t.session().page(), Page::preferences);
    t.model().openUsage();
    EXPECT_EQ(t.session().page(), Page::usage);
}

TEST(OverviewModelTest, TheFiguresCountTheHistoryAndThisMonthsLedger) {
    OverviewRig used;
    used.layOutUsedData();
    const auto figures = used.model().state();
    // 1,229 copies of 'ord' plus 3 words and 2 words make 1,234, written with a dot as thousands
    // separator.
    EXPECT_EQ(figures.words, "1.234");
    // 1,234,000 plus 567 from this month; the call without a report adds nothing and last month's
    // 99 are left out.
    EXPECT_EQ(figures.tokens, "1.234.567");
    // 0.00675 + 0.000314 + 0.0 = 0.007064, shown to four decimals as 0.0071; last month's 5.0 is
    // left out.
    EXPECT_EQ(figures.cost, "$0.0071");

    // A rig with no laid-out files gives zero in every figure, the cost still written with four
    // decimals.
    OverviewRig fresh;
    const auto empty = fresh.model().state();
    EXPECT_EQ(empty.words, "0");
    EXPECT_EQ(empty.tokens, "0");
    EXPECT_EQ(empty.cost, "$0.0000");
}

TEST(OverviewModelTest, ThePromptCardFollowsTheModeAndThePhase) {
    // idle needs no action; recording uses startRecording, and processing uses recordAndStop,
    // which leaves the dictation on its way.
    enum class Step { idle, recording, processing };
    struct Case {
        bool smart;
        Step step;
        std::string heading;
        std::string line;
        bool recording;
    };
    const std::vector<Case> cases = {
        {true, Step::idle, "SMART TEKST · DIT NÆSTE VEVU", "Tryk. Tal. Tryk.", false},
        {false, Step::idle, "DIREKTE TEKST · DIT NÆSTE VEVU", "Tryk. Tal. Tryk.", false},
        {false, Step::recording, "DIREKTE TEKST · DIT NÆSTE VEVU", "Vi lytter.", true},
        {true, Step::processing, "SMART TEKST · DIT NÆSTE VEVU", "Dine ord er på vej.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading + " / " + c.line);
        OverviewRig t;
        VoiceSettings settings = t.session().store().settings();
        settings.smartProcessing = c.smart;
        // Every row sets the right Option hold key, so keyTitle expects the same Danish name in
        // each case.
        settings.holdKey = HoldKey::rightOption;
        t.session().store().setSettings(settings);
        if (c.step == Step::recording) t.startRecording();
        if (c.step == Step::processing) t.recordAndStop();

        const auto state = t.model().state();
        EXPECT_EQ(state.promptHeading, c.heading);
        EXPECT_EQ(state.promptLine, c.line);
        EXPECT_EQ(state.recording, c.recording);
        EXPECT_EQ(state.keyTitle, "Højre Alt (Alt Gr)");
    }
}

// As in the tray menu: nothing to copy disables the button, and the status
// line claims a copy only when the clipboard took the text.
TEST(OverviewModelTest, CopyingNeedsTextAndReportsOnlyWhatHappened) {
    struct Case {
        const char* name;
        std::string lastText;
        bool clipboardRefuses;
        bool copied;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"no text yet", "", false, false, "Klar, når du er"},
        {"the clipboard takes it", "Hej med dig.", false, true, "Kopieret · indsæt med Ctrl+V"},
        {"the clipboard refuses", "Hej med dig.", true, false, "Klar, når du er"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverviewRig t;
        t.session().store().setLastText(c.lastText);
        t.clipboard.refuses = c.clipboardRefuses;
        // canCopy depends only on whether the last text is empty, not on whether the clipboard
        // will take it.
        EXPECT_EQ(t.model().state().canCopy, !c.lastText.empty());
        EXPECT_EQ(t.model().copyLastText(), c.copied);
        // A refused copy leaves the status at the ready line, the same as having nothing to copy.
        EXPECT_EQ(t.model().state().status, c.status);
        // The fake clipboard holds text only after a copy it accepted.
        EXPECT_EQ(t.clipboard.text.has_value(), c.copied);
    }
}

// The figures stand still while a recording announces its ticks, yet a
// dictation that finished while the overview was not asked still counts
// at the next recording.
TEST(OverviewModelTest, TheFiguresFollowEveryFinishedDictation) {
    OverviewRig t;
    EXPECT_EQ(t.model().state().words, "0");
    // One second is recorded, then the queue is drained so the rig's reply 'hej' reaches the
    // history and the phase returns to idle.
    t.recordAndStop();
    t.queue.runUntilIdle();
    ASSERT_EQ(t.session().phase(), AppStore::Phase::idle);
    ASSERT_EQ(t.session().store().history().size(), 1u);

    t.startRecording();
    ASSERT_EQ(t.session().phase(), AppStore::Phase::recording);
    // Read only once the second recording runs, so the figures must already include the earlier
    // dictation the model was never asked about: one word and one second of transcription.
    const auto state = t.model().state();
    EXPECT_EQ(state.words, "1");
    EXPECT_EQ(state.cost, "$0.0001") << "one second of gpt-transcribe";
    t.recorder.time = 0.5;
    // Advancing 0.3 seconds lets recording ticks fire; the word figure must not move while they
    // do.
    t.queue.advance(0.3);
    EXPECT_EQ(t.model().state().words, "1");
}

} // namespace
} // namespace kavo
