/*
 * Tests ApiModel, the API page, on the shared VoicePagesRig. The tests cover saving and removing
 * the key, choosing a model, opening links, and when the test buttons are enabled. Each case
 * builds a fresh rig. The page is created only on the first model() call, so a test can change the
 * rig first, for example by removing the stored secret or writing preferences.
 */
#include "app/pages/ApiModel.h"

#include "dictation/AppStore.h"
#include "tests/app/VoicePagesRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// model() makes the PageContext and the ApiModel on its first call and returns that same model
// afterwards. Resetting `api` removes the page while the rig and its session stay.
struct ApiRig : testsupport::VoicePagesRig {
    ApiModel& model() {
        if (!api) {
            context.emplace(pageContext());
            api = std::make_unique<ApiModel>(*context);
        }
        return *api;
    }
    std::optional<PageContext> context;
    std::unique_ptr<ApiModel> api;
};

// Both typed values pass canSave, which refuses only the blank " \n". So the check for length and
// form happens in saveKey. The trailing line break is trimmed away and the key is stored. "sk-abc"
// is refused, the status stays at "no key", and the store reports the error.
TEST(ApiModelTest, SavingSaysWhetherTheKeyWasStored) {
    struct Case {
        const char* name;
        std::string typed;
        bool stored;
        std::string apiStatus;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {"a pasted key with a line break", "sk-abcdefghijklmnopqrstuvwxyz\n", true,
         "Gemt sikkert i nøgleringen", std::nullopt},
        {"too short", "sk-abc", false, "Tilføj din OpenAI API-nøgle",
         "Indtast en gyldig OpenAI API-nøgle, der starter med sk-."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApiRig t;
        // The secret is removed before the page exists, so each case starts without a key.
        t.secrets->remove(t.keychain.item());
        EXPECT_TRUE(ApiModel::canSave(c.typed));
        EXPECT_EQ(t.model().saveKey(c.typed), c.stored);
        EXPECT_EQ(t.model().state().hasKey, c.stored);
        EXPECT_EQ(t.model().state().apiStatus, c.apiStatus);
        EXPECT_EQ(t.session().store().error(), c.error);
    }
    EXPECT_FALSE(ApiModel::canSave(" \n"));
}

// The key goes only when the user picks "Fjern"; cancelling or closing the
// question keeps it.
TEST(ApiModelTest, RemovingTheKeyAsksFirst) {
    struct Case {
        const char* name;
        std::optional<std::size_t> answer;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"Annuller", 0, false},
        {"Fjern", 1, true},
        {"closed unanswered", std::nullopt, false},
    };
    // The answer is a button index: 0 is "Annuller" and 1 is "Fjern". nullopt stands for the
    // question being closed without an answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApiRig t;
        ASSERT_TRUE(t.model().state().canRemove);
        t.model().askToRemoveKey();
        ASSERT_EQ(t.dialogs.questions.size(), 1u);
        const auto& question = t.dialogs.questions[0];
        EXPECT_EQ(question.message, "Fjern API-nøglen?");
        EXPECT_EQ(question.informativeText, "Nøglen slettes fra nøgleringen på denne computer.");
        EXPECT_EQ(question.buttons, (std::vector<std::string>{"Annuller", "Fjern"}));
        EXPECT_TRUE(t.session().store().hasKey()) << "nothing goes before the answer";

        t.dialogs.answer(c.answer);
        EXPECT_EQ(t.session().store().hasKey(), !c.removed);
        // The check looks at the secret storage itself, not only the store's hasKey flag.
        EXPECT_EQ(t.secrets->value(t.keychain.item()).has_value(), !c.removed);
        if (c.removed) {
            EXPECT_EQ(t.model().state().apiStatus, "API-nøglen er fjernet");
        }
    }

    // An answer that comes after the page went away does nothing.
    ApiRig late;
    late.model().askToRemoveKey();
    // The page is destroyed while its question is still open. The late "Fjern" answer must then
    // remove nothing.
    late.api.reset();
    late.dialogs.answer(1);
    EXPECT_TRUE(late.session().store().hasKey());
}

// A stored model the program no longer offers is listed so the picker
// shows it; picking another one is written and asks for a new test.
TEST(ApiModelTest, ChangingTheModelAsksForANewTest) {
    ApiRig t;
    // "whisper-1" is not offered, so it is added as a second entry and selected. That way the
    // picker still shows the stored value.
    t.files.writeText(R"({"model":"whisper-1"})", "preferences.json");
    auto state = t.model().state();
    ASSERT_EQ(state.models.size(), 2u);
    EXPECT_EQ(state.models[0],
              (ApiModel::Model{"gpt-transcribe",
                               "Anbefalet standard · $0,0045/min · varighedsbaseret forbrug"}));
    EXPECT_EQ(state.models[1].name, "whisper-1");
    EXPECT_EQ(state.selectedModel, 1u);

    t.model().chooseModel("gpt-transcribe");
    // Choosing a model writes it to disk at once. The list then shrinks to the one offered model.
    EXPECT_EQ(t.settingsOnDisk().model, "gpt-transcribe");
    state = t.model().state();
    EXPECT_EQ(state.apiStatus, "Model ændret · test forbindelsen igen");
    EXPECT_EQ(state.models.size(), 1u);
    EXPECT_EQ(state.selectedModel, 0u);

    // Picking the model already set changes nothing.
    t.session().store().setApiStatus("Forbundet · 80 ms · model tilgængelig");
    t.model().chooseModel("gpt-transcribe");
    EXPECT_EQ(t.model().state().apiStatus, "Forbundet · 80 ms · model tilgængelig");
}

TEST(ApiModelTest, TheLinksOpenInTheBrowserOrSayWhereToGo) {
    ApiRig t;
    t.model().openCreateKey();
    t.model().openPricing();
    // openedURLs records each address in the order it was opened. While opening works, no error is
    // set.
    EXPECT_EQ(t.desktop.openedURLs,
              (std::vector<std::string>{"https://platform.openai.com/api-keys",
                                        "https://openai.com/api/pricing/"}));
    EXPECT_FALSE(t.session().store().error());

    // When the desktop refuses to open a link, the error tells the user which address to open
    // themselves.
    t.desktop.opensURLs = false;
    t.model().openPricing();
    EXPECT_EQ(t.session().store().error(),
              "Linket kunne ikke åbnes. Gå til https://openai.com/api/pricing/ i din browser.");
}

TEST(ApiModelTest, TheTestButtonsActOnlyWhenTheyCan) {
    struct Case {
        const char* name;
        bool key;
        bool paused;
        bool busy;
        bool connection;
        bool transcription;
        bool insertion;
    };
    // The columns are: key present, paused, dictation busy, and then the expected state of the
    // three buttons. With no key, both connection and insertion are disabled. Pausing disables
    // only insertion. A dictation under way disables transcription and insertion.
    const std::vector<Case> cases = {
        {"ready", true, false, false, true, true, true},
        {"no key", false, false, false, false, true, false},
        {"paused", true, true, false, true, true, false},
        {"a dictation under way", true, false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApiRig t;
        if (!c.key) t.secrets->remove(t.keychain.item());
        if (c.paused) t.session().setEnabled(false);
        if (c.busy) t.recordAndStop();
        const auto state = t.model().state();
        EXPECT_EQ(state.canTestConnection, c.connection);
        EXPECT_EQ(state.canTestTranscription, c.transcription);
        EXPECT_EQ(state.canTestInsertion, c.insertion);
    }

    ApiRig t;
    t.model().testConnection();
    EXPECT_TRUE(t.model().state().testingAPI);
    // While the connection test runs, a second one cannot start. Insertion starts a countdown that
    // the session shows as its status.
    EXPECT_FALSE(t.model().state().canTestConnection) << "one test at a time";
    t.model().testInsertion();
    EXPECT_EQ(t.session().status(), "Klik i det ønskede tekstfelt · test starter om 3 sekunder");
}

} // namespace
} // namespace kavo
