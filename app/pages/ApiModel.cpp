/*
 * Turns the session's key, test and model state into what the API page shows, and routes the
 * page's buttons to the session's store, the dialogs and the desktop. state() is rebuilt from the
 * store and the session phase on every call, so nothing is cached between calls.
 */
#include "app/pages/ApiModel.h"

#include "app/PageContext.h"
#include "dictation/AppStore.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "service/OpenAIClient.h"
#include "service/PlatformWording.h"
#include "service/UnicodeText.h"

#include <algorithm>

namespace kavo {

ApiModel::ApiModel(const PageContext& context)
    : session_(context.session)
    , desktop_(context.desktop)
    , dialogs_(context.dialogs) {}

ApiModel::State ApiModel::state() const {
    const VoiceStore& store = session_.store();
    State state;
    state.hasKey = store.hasKey();
    state.apiStatus = store.apiStatus();
    state.testingAPI = store.isTestingAPI();
    const bool idle = session_.phase() == AppStore::Phase::idle;
    state.canTestConnection = state.hasKey && !state.testingAPI;
    state.canTestTranscription = idle;
    // The transcription test needs only an idle session; inserting also needs a key and dictation
    // switched on.
    state.canTestInsertion = idle && state.hasKey && session_.isEnabled();
    state.canRemove = state.hasKey;

    // Offered models keep the client's order; only "gpt-transcribe" carries the recommended note,
    // the rest an empty one.
    for (std::string_view name : OpenAIClient::supportedModels)
        state.models.push_back(
            {std::string(name), name == "gpt-transcribe" ? std::string(recommendedNote) : ""});
    const std::string& current = store.settings().model;
    const auto found = std::find_if(state.models.begin(), state.models.end(),
                                    [&current](const Model& m) { return m.name == current; });
    // A stored name the client no longer offers is appended with the unsupported note and
    // selected: with two offered names and a stored "old", models holds three and selectedModel is
    // 2.
    if (found == state.models.end()) {
        state.models.push_back({current, std::string(otherModelNote)});
        state.selectedModel = state.models.size() - 1;
    } else {
        state.selectedModel = static_cast<std::size_t>(found - state.models.begin());
    }
    return state;
}

// Nothing, or only whitespace as UnicodeText trims it, cannot be saved.
bool ApiModel::canSave(std::string_view typed) {
    return !UnicodeText::trimmed(typed).empty();
}

bool ApiModel::saveKey(std::string_view typed) {
    VoiceStore& store = session_.store();
    const Uuid before = store.keyGeneration();
    store.saveKey(typed);
    // A stored key always gets a new generation; a refusal leaves it.
    return store.keyGeneration() != before;
}

void ApiModel::testConnection() {
    session_.store().testAPI();
}

void ApiModel::testTranscription() {
    session_.testTranscription(std::nullopt);
}

void ApiModel::testInsertion() {
    session_.testInsertion();
}

void ApiModel::askToRemoveKey() {
    dialogs_.ask(removeQuestion, PlatformWording::keyRemovalDetail,
                 {std::string(cancelButton), std::string(removeButton)},
                 lifetime_.guard([this](std::optional<std::size_t> chosen) {
                     // chosen indexes the button list, so 1 is the remove button; cancel (0) or no
                     // value keeps the key.
                     if (chosen == 1) session_.store().deleteKey();
                 }));
}

void ApiModel::chooseModel(const std::string& name) {
    VoiceStore& store = session_.store();
    VoiceSettings settings = store.settings();
    // Picking the model already set does nothing, so the status line keeps its current text.
    if (settings.model == name) return;
    settings.model = name;
    store.setSettings(std::move(settings));
    // An earlier connection result was for the old model, so the status asks for a new test.
    store.setApiStatus(std::string(modelChanged));
}

void ApiModel::openCreateKey() {
    open(createKeyURL);
}

void ApiModel::openPricing() {
    open(pricingURL);
}

void ApiModel::open(std::string_view url) {
    // Nothing happening on a click would look like a dead link: say where
    // to go instead.
    if (!desktop_.openURL(url))
        session_.store().setError("Linket kunne ikke åbnes. Gå til " + std::string(url) +
                                  " i din browser.");
}

} // namespace kavo
