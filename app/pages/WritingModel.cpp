/*
 * Gives the writing page its state and actions: the choice between smart and direct text, the
 * system prompt with its character counter, and a test rewrite of a sample. Each edit copies the
 * current settings, returns early when nothing would change, and stores the copy. Prompt edits are
 * written soon and flushed by finishEditing; the other edits are stored without that mode. Testing
 * goes through the session; copying the preview goes through the clipboard.
 */
#include "app/pages/WritingModel.h"

#include "app/pages/PromptCounter.h"
#include "dictation/AppStore.h"
#include "platform/Clipboard.h"
#include "service/UnicodeText.h"

namespace kavo {

WritingModel::WritingModel(AppStore& session, Clipboard& clipboard)
    : session_(session)
    , clipboard_(clipboard) {}

WritingModel::State WritingModel::state() const {
    const VoiceStore& store = session_.store();
    const VoiceSettings& settings = store.settings();
    State state;
    state.smart = settings.smartProcessing;
    state.activeNote = std::string(state.smart ? smartActiveNote : directActiveNote);
    state.prompt = settings.systemPrompt;
    const PromptCounter counter(settings.systemPrompt);
    state.counter = counter.text();
    state.overLimit = counter.overLimit();
    // Compared by value, so a prompt typed back to the default text also counts as the default.
    state.isDefaultPrompt = settings.systemPrompt == VoiceSettings::defaultSystemPrompt();
    state.hasKey = store.hasKey();
    // Any phase other than idle, recording or processing, counts as busy.
    state.busy = session_.phase() != AppStore::Phase::idle;
    state.preview = session_.smartPreview();
    state.previewError = session_.smartPreviewError();
    return state;
}

bool WritingModel::canTest(std::string_view sample) const {
    // A sample of blanks would be sent as it is and rewritten into nothing.
    return session_.phase() == AppStore::Phase::idle && session_.store().hasKey() &&
           !UnicodeText::trimmed(sample).empty();
}

void WritingModel::choose(bool smart) {
    VoiceSettings settings = session_.store().settings();
    // Returning early avoids storing settings that would not change.
    if (settings.smartProcessing == smart) return;
    settings.smartProcessing = smart;
    session_.store().setSettings(std::move(settings));
}

void WritingModel::editPrompt(std::string prompt) {
    VoiceSettings settings = session_.store().settings();
    if (settings.systemPrompt == prompt) return;
    settings.systemPrompt = std::move(prompt);
    // Prompt edits arrive with each keystroke, so they are only held for a later write;
    // finishEditing writes them at once.
    session_.store().setSettings(std::move(settings), VoiceStore::Write::soon);
}

void WritingModel::finishEditing() {
    session_.store().flushSettings();
}

void WritingModel::useDefaultPrompt() {
    VoiceSettings settings = session_.store().settings();
    if (settings.systemPrompt == VoiceSettings::defaultSystemPrompt()) return;
    settings.systemPrompt = VoiceSettings::defaultSystemPrompt();
    session_.store().setSettings(std::move(settings));
}

void WritingModel::test(const std::string& sample) {
    // The same check the page uses for its button guards the action, so a stale button cannot
    // start a test while busy, without a key or with a blank sample.
    if (!canTest(sample)) return;
    session_.testSmartProcessing(sample);
}

} // namespace kavo

namespace kavo {

bool WritingModel::copyPreview() {
    const auto& preview = session_.smartPreview();
    // Copies only a preview that exists and is not empty; otherwise returns false without touching
    // the clipboard.
    return preview && !preview->empty() && clipboard_.setText(*preview, false);
}

} // namespace kavo
