/*
 * Checks PromptCounter and WritingModel over a VoicePagesRig session and its clipboard.
 * PromptCounter takes a prompt and gives a Danish-formatted count against a 16,000 limit and
 * whether it is exceeded. WritingModel writes the mode choice to preferences.json at once, keeps
 * prompt edits in memory and writes them after a pause or when editing ends, allows a test rewrite
 * only with a key, a non-blank sample and no dictation under way, and copies the rewrite's
 * preview. WritingRig builds the model on first use.
 */
#include "app/pages/WritingModel.h"

#include "app/pages/PromptCounter.h"
#include "dictation/AppStore.h"
#include "service/SmartText.h"
#include "tests/app/VoicePagesRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Builds the WritingModel from the session and the rig's fake clipboard on first call, after each
// test has changed the rig.
struct WritingRig : testsupport::VoicePagesRig {
    WritingModel& model() {
        if (!writing) writing = std::make_unique<WritingModel>(session(), clipboard);
        return *writing;
    }
    std::unique_ptr<WritingModel> writing;
};

// The counter counts what the rewrite's limit counts: the trimmed prompt in
// user-perceived characters, written the Danish way.
TEST(PromptCounterTest, CountsTheTrimmedPromptInVisibleCharacters) {
    struct Case {
        const char* name;
        std::string prompt;
        std::string text;
        bool overLimit;
    };
    // Counts grapheme clusters after trimming: a thumb with skin tone, a two-letter flag and e
    // with a combining accent are one each, and leading or trailing spaces, tabs, breaks and
    // no-break spaces are dropped.
    const std::vector<Case> cases = {
        {"empty", "", "0 / 16.000 tegn", false},
        {"thumb with a skin tone", "\U0001F44D\U0001F3FD", "1 / 16.000 tegn", false},
        {"a flag", "\U0001F1E9\U0001F1F0", "1 / 16.000 tegn", false},
        {"e with a combining accent", "e\u0301", "1 / 16.000 tegn", false},
        {"blanks and breaks around", " \n\t hej \u00a0\n", "3 / 16.000 tegn", false},
        {"Danish letters are one each", "æøå", "3 / 16.000 tegn", false},
        {"the default prompt", std::string(SmartText::defaultPrompt), "1.805 / 16.000 tegn", false},
        {"at the limit", std::string(16000, 'a') + "\n\n", "16.000 / 16.000 tegn", false},
        {"a flag as the last one", std::string(15999, 'a') + "\U0001F1E9\U0001F1F0",
         "16.000 / 16.000 tegn", false},
        {"one more flag", std::string(16000, 'a') + "\U0001F1E9\U0001F1F0", "16.001 / 16.000 tegn",
         true},
    };
    // 16,000 letters plus trailing breaks trim to 16,000, still at the limit; 15,999 letters plus
    // one flag is also 16,000; only 16,001 is over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PromptCounter counter(c.prompt);
        EXPECT_EQ(counter.text(), c.text);
        EXPECT_EQ(counter.overLimit(), c.overLimit);
    }
}

TEST(WritingModelTest, TheChoiceIsWrittenAtOnceAndExplained) {
    WritingRig t;
    ASSERT_TRUE(t.model().state().smart);
    EXPECT_EQ(t.model().state().activeNote,
              "Smart tekst er aktiv. Din prompt anvendes på nye indtalinger. Den direkte version "
              "bevares i historikken.");

    // Switching to direct text keeps the prompt saved but unused, as the new note says.
    t.model().choose(false);
    EXPECT_FALSE(t.settingsOnDisk().smartProcessing) << "a choice reaches the file at once";
    EXPECT_FALSE(t.model().state().smart);
    EXPECT_EQ(t.model().state().activeNote,
              "Direkte tekst er aktiv. Din prompt er gemt, men bruges først, når du vælger Smart "
              "tekst.");
}

// Typing changes the setting in memory at once; the file follows within
// half a second, or at once when the editor is left.
TEST(WritingModelTest, TypingReachesTheFileSoonOrWhenTheEditorIsLeft) {
    WritingRig t;
    t.model().choose(false);
    const auto before = t.preferencesFile();
    ASSERT_TRUE(before);

    std::string typed;
    // Eleven keystrokes 0.03 seconds apart span 0.33 seconds without a write, so edits do not each
    // reach the file; 0.2 seconds more after the last one brings the write.
    for (char c : std::string("Skriv kort.")) {
        typed += c;
        t.model().editPrompt(typed);
        t.queue.advance(0.03);
    }
    EXPECT_EQ(t.session().store().settings().systemPrompt, "Skriv kort.");
    EXPECT_EQ(t.model().state().counter, "11 / 16.000 tegn");
    EXPECT_EQ(t.preferencesFile(), before) << "no write per keystroke";
    t.queue.advance(0.2);
    EXPECT_EQ(t.settingsOnDisk().systemPrompt, "Skriv kort.") << "written within half a second";

    // The new text stays in memory only until finishEditing writes it without waiting for the
    // delay.
    t.model().editPrompt("Skriv kort og venligt.");
    EXPECT_EQ(t.settingsOnDisk().systemPrompt, "Skriv kort.");
    t.model().finishEditing();
    EXPECT_EQ(t.settingsOnDisk().systemPrompt, "Skriv kort og venligt.");
    EXPECT_FALSE(t.model().state().isDefaultPrompt);

    // The default prompt is written at once and isDefaultPrompt turns true again.
    t.model().useDefaultPrompt();
    EXPECT_EQ(t.settingsOnDisk().systemPrompt, SmartText::defaultPrompt);
    EXPECT_TRUE(t.model().state().isDefaultPrompt);
}

TEST(WritingModelTest, TheTestNeedsAKeyASampleAndAQuietSession) {
    struct Case {
        const char* name;
        bool key;
        bool busy;
        std::string sample;
        bool canTest;
    };
    const std::vector<Case> cases = {
        {"ready", true, false, "øh hej altså", true},
        {"no key", false, false, "øh hej altså", false},
        {"only blanks", true, false, " \n ", false},
        {"a dictation under way", true, true, "øh hej altså", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritingRig t;
        if (!c.key) t.secrets->remove(t.keychain.item());
        // recordAndStop leaves the session processing a dictation, which is the busy case.
        if (c.busy) t.recordAndStop();
        EXPECT_EQ(t.model().canTest(c.sample), c.canTest);
        EXPECT_EQ(t.model().state().hasKey, c.key);
        t.model().test(c.sample);
        // test() starts processing only when canTest holds; in the busy row the phase is already
        // processing from the dictation.
        EXPECT_EQ(t.session().phase() == AppStore::Phase::processing, c.canTest || c.busy);
    }
}

TEST(WritingModelTest, TheResultIsCopiedOnlyWhenThereIsOneAndTheClipboardTakesIt) {
    WritingRig t;
    EXPECT_FALSE(t.model().copyPreview()) << "no result yet";
    // A completed response whose output message holds one output_text, the rewrite's result.
    t.http->respondWith(200, R"({"status":"completed","output":[{"type":"message","content":[)"
                             R"({"type":"output_text","text":"Hej med dig."}]}]})");
    t.model().test("øh hej med dig");
    t.queue.runUntilIdle();
    ASSERT_EQ(t.model().state().preview, "Hej med dig.");

    t.clipboard.refuses = true;
    EXPECT_FALSE(t.model().copyPreview());
    t.clipboard.refuses = false;
    EXPECT_TRUE(t.model().copyPreview());
    EXPECT_EQ(t.clipboard.text, "Hej med dig.");
    // A test rewrite fills the preview but adds nothing to the history.
    EXPECT_TRUE(t.session().store().history().empty()) << "a test leaves the history alone";
}

} // namespace
} // namespace kavo
