/*
 * Computes the popover's MenuState afresh from the AppStore session, its voice store and settings,
 * and the gesture store, and maps each popover control to one session or store call. The page
 * buttons and quit go through the openDashboard and quit callbacks that the owner sets.
 */
#include "app/MenuModel.h"

#include "service/DanishInteger.h"
#include "app/MenuTexts.h"
#include "dictation/AppStore.h"
#include "service/HoldKey.h"
#include "service/Kroner.h"
#include "trakko/ActionSummary.h"

namespace kavo {

MenuModel::MenuModel(AppStore& session, const KeyboardLayout& layout)
    : session_(session)
    , keyboard_(layout) {}

MenuState MenuModel::state() const {
    const VoiceStore& store = session_.store();
    const VoiceSettings& settings = store.settings();
    TrakkoStore& gestures = session_.trakko().store();

    MenuState state;
    // Readiness picks one header line from these facts; the phase is asked twice, once for each
    // flag.
    state.readiness = Readiness::of({
        .recording = session_.phase() == AppStore::Phase::recording,
        .processing = session_.phase() == AppStore::Phase::processing,
        .dictationEnabled = session_.isEnabled(),
        .gesturesEnabled = gestures.enabled(),
        .hasKey = store.hasKey(),
        .microphoneGranted = session_.microphoneGranted(),
        .accessibilityGranted = session_.accessibilityGranted(),
        .shortcutReady = session_.shortcutReady(),
    });

    // The month's spend is stored in US dollars and converted with the rate kept in the settings.
    state.danishCost = Kroner::fromUSD(store.monthUSD(), settings.usdToDKK);
    state.tokensLine =
        DanishInteger::format(store.knownTokens()) + std::string(MenuTexts::tokensSuffix);
    state.usageAccessibleLabel =
        "Forbrug denne måned: " + state.danishCost + ", estimeret. Se forbrug i appen";
    // The count of calls that came back without a token report goes into the help text as a plain
    // number.
    state.usageHelp = "Lokalt prisestimat for kavo flow. " +
                      std::to_string(store.missingTokenReports()) +
                      " kald uden tokenrapport. Klik for detaljer.";

    state.voiceEnabled = session_.isEnabled();
    state.smartText = settings.smartProcessing;
    state.keyTitle = std::string(title(settings.holdKey));

    state.lastText = store.lastText();
    state.canCopy = !state.lastText.empty();

    state.redarEnabled = gestures.enabled();
    if (!state.redarEnabled) {
        state.redarPausedLine = std::string(MenuTexts::gesturesPaused);
    } else {
        const MotionSettings& motion = gestures.motion;
        // In the simple mode the one visible gesture stands for both.
        const bool shared = motion.mode == GestureMode::simple;
        // In simple mode every visible gesture row gets the same shared title; the summaries still
        // come from each gesture's own binding.
        for (Gesture gesture : motion.visibleGestures())
            state.gestureRows.push_back(
                {shared ? std::string(MenuTexts::shakeOrCircle) : title(gesture),
                 gestureSummary(gesture)});
    }
    return state;
}

std::string MenuModel::gestureSummary(Gesture gesture) const {
    const auto binding = session_.trakko().store().motion.binding(gesture);
    const std::string choose(MenuTexts::chooseAction);
    // An unbound gesture shows the choose-an-action text. actionSummary gets three fallbacks: the
    // first and the last are that same text, and the middle one is the app-not-installed text.
    if (!binding) return choose;
    return actionSummary(binding->action, session_.trakko().catalog(), keyboard_,
                         {choose, std::string(MenuTexts::appNotInstalled), choose});
}

void MenuModel::setVoiceEnabled(bool enabled) {
    session_.setEnabled(enabled);
}

void MenuModel::setSmartText(bool enabled) {
    VoiceSettings settings = session_.store().settings();
    // Returns before writing when the value is unchanged, so a no-op toggle makes no setSettings
    // call.
    if (settings.smartProcessing == enabled) return;
    settings.smartProcessing = enabled;
    session_.store().setSettings(std::move(settings));
}

bool MenuModel::copyLastText() {
    return session_.copyLastText();
}

void MenuModel::setRedarEnabled(bool enabled) {
    session_.trakko().store().setEnabled(enabled);
}

void MenuModel::showUsage() {
    open(Page::usage);
}

void MenuModel::showHistory() {
    open(Page::history);
}

void MenuModel::showPreferences() {
    open(Page::preferences);
}

void MenuModel::quitApp() {
    // Both callbacks are optional; until the owner sets them, quitting and opening a page do
    // nothing.
    if (quit) quit();
}

void MenuModel::open(Page page) {
    if (openDashboard) openDashboard(page);
}

} // namespace kavo
