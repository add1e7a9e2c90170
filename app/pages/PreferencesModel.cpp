/*
 * Builds the preferences page as data: groups of rows whose popups, toggles, buttons and notes
 * carry callbacks that write back through the session, the store or the desktop. Settings
 * callbacks go through the change helper, which reads the stored settings, edits one field and
 * stores the whole copy. Launch at login, the microphone request, the folder and the update check
 * call the session or the desktop directly instead. The page is rebuilt on each call, so labels
 * such as "Søger…" and "Aktiv" reflect the state at that moment.
 */
#include "app/pages/PreferencesModel.h"

#include "dictation/AppStore.h"
#include "platform/Desktop.h"
#include "service/HoldKey.h"
#include "service/PlatformWording.h"
#include "trakko/UpdateController.h"

#include <algorithm>
#include <iterator>

namespace kavo {

using settings::button;
using settings::note;
using settings::row;
using settings::toggle;

PreferencesModel::PreferencesModel(AppStore& session, Desktop& desktop, AppInfo info)
    : session_(session)
    , desktop_(desktop)
    , info_(std::move(info)) {}

SettingsPage PreferencesModel::page() const {
    const VoiceStore& store = session_.store();
    const VoiceSettings& settings = store.settings();
    // Each change starts from the settings as they are when the user acts,
    // not as they were when the page was built.
    auto change = [this](auto edit) {
        // The returned callback keeps its own copy of edit and captures the model, so the model
        // must outlive the page's controls.
        return [this, edit](auto value) {
            VoiceSettings next = session_.store().settings();
            edit(next, value);
            session_.store().setSettings(std::move(next));
        };
    };
    SettingsPage page;

    // Dictation.
    SettingsControl key;
    key.kind = SettingsControl::Kind::popup;
    key.key = "holdKey";
    key.accessibleName = "Dikteringstast";
    for (HoldKey hold : allHoldKeys) {
        // The selected index is the item's position at the moment it is pushed. If the stored key
        // is the third in allHoldKeys, selected becomes 2.
        if (hold == settings.holdKey) key.selected = static_cast<int>(key.items.size());
        key.items.push_back({PopupItem::Type::item, std::string(title(hold)),
                             std::string(rawValues<HoldKey>[static_cast<std::size_t>(hold)])});
    }
    // An index outside allHoldKeys, such as -1, leaves the setting unchanged.
    key.chosen = change([](VoiceSettings& next, int index) {
        if (index >= 0 && index < static_cast<int>(allHoldKeys.size()))
            next.holdKey = allHoldKeys[static_cast<std::size_t>(index)];
    });

    SettingsControl language;
    language.kind = SettingsControl::Kind::popup;
    language.key = "language";
    language.accessibleName = "Talesprog";
    for (const Language& offered : languages) {
        // The empty code of "Automatisk" matches an empty stored language, so automatic detection
        // is preselected too.
        if (offered.code == settings.language)
            language.selected = static_cast<int>(language.items.size());
        language.items.push_back(
            {PopupItem::Type::item, std::string(offered.title), std::string(offered.code)});
    }
    // A code set elsewhere stays as it is until the user picks another.
    if (language.selected < 0) {
        // The unknown code is appended as a fourth item, with the code as both its title and its
        // value.
        language.selected = static_cast<int>(language.items.size());
        language.items.push_back({PopupItem::Type::item, settings.language, settings.language});
    }
    // The bound is the three offered languages, so choosing the appended fourth item (index 3)
    // changes nothing and the stored code stays.
    language.chosen = change([](VoiceSettings& next, int index) {
        if (index >= 0 && index < static_cast<int>(std::size(languages)))
            next.language = std::string(languages[index].code);
    });

    // The login toggle reads and writes through the session's login calls, not through the
    // settings.
    page.groups.push_back(SettingsGroup{
        "dictation",
        true,
        {
            row("holdKey", "Dikteringstast",
                "Tryk for at starte og stoppe, eller hold mens du taler", {key}),
            row("language", "Talesprog", "Vælg dansk, eller lad OpenAI genkende sproget.",
                {language}),
            row("sound", "Afspil lyd, når mikrofonen starter", "",
                {toggle("sound", settings.sound, "Afspil lyd, når mikrofonen starter",
                        change([](VoiceSettings& next, bool on) { next.sound = on; }))}),
            row("login", "Start kavo flow ved login",
                std::string(PlatformWording::startsHiddenInTray),
                {toggle("login", session_.loginEnabled(), "Start kavo flow ved login",
                        [this](bool on) { session_.setLogin(on); })}),
        }});

    // What the history keeps.
    page.groups.push_back(SettingsGroup{
        "history",
        true,
        {
            row("saveHistory", "Gem teksthistorik", "",
                {toggle("saveHistory", settings.saveHistory, "Gem teksthistorik",
                        change([](VoiceSettings& next, bool on) { next.saveHistory = on; }))}),
            row("keepAudio", "Gem indtalinger til afspilning og nye forsøg", "",
                {toggle("keepAudio", settings.keepAudio,
                        "Gem indtalinger til afspilning og nye forsøg",
                        change([](VoiceSettings& next, bool on) { next.keepAudio = on; }))}),
        }});

    // The exchange rate and the data folder.
    SettingsControl rate;
    rate.kind = SettingsControl::Kind::custom;
    rate.key = "rate";
    rate.accessibleName = "Kurs";
    // Marks the control as the custom rate field that a RateValue drives.
    rate.customKind = rateField;
    rate.custom = RateValue{
        settings.usdToDKK,
        [this](double value) {
            VoiceSettings next = session_.store().settings();
            next.usdToDKK = std::clamp(value, lowestRate, highestRate);
            // Held at once and written later; the finished callback flushes what waits when the
            // user leaves the field.
            session_.store().setSettings(std::move(next), VoiceStore::Write::soon);
        },
        [this] { session_.store().flushSettings(); },
    };
    // Computed once per build and captured by value, so the button opens the folder the row shows.
    const std::string folder = store.files().dataFolder().string();
    page.groups.push_back(SettingsGroup{
        "data",
        true,
        {
            row("rate", "Kurs", "Manuel kurs, kun til visning af prisestimat.", {rate}),
            row("folder", "Lokale data", folder,
                {button(
                    "folder", "Åbn mappe med lokale data",
                    [this, folder] { desktop_.openFolder(folder); }, "Åbn mappe med lokale data")}),
        }});

    // Access. The microphone can be asked for; the shortcut and the pasting
    // need an X server with the input extensions, which no button gives.
    SettingsControl microphone =
        session_.microphoneGranted()
            ? note("microphone", "Aktiv")
            : button(
                  "microphone", "Giv adgang", [this] { session_.requestMicrophone(); },
                  "Giv adgang til mikrofonen");
    // When access is missing, the session's own reason is shown, or the X11 wording when it gives
    // none. The note turns red only in that case.
    SettingsControl access = note(
        "accessibility",
        session_.accessibilityGranted()
            ? std::string("Aktiv")
            : session_.shortcutIssue().value_or(std::string(PlatformWording::shortcutNeedsX11)),
        session_.accessibilityGranted() ? Tone::secondary : Tone::red);
    page.groups.push_back(
        SettingsGroup{"access",
                      true,
                      {
                          row("accessHeading", std::string(PlatformWording::accessHeading), "", {}),
                          row("microphone", "Mikrofon", "Til at optage din stemme", {microphone}),
                          row("accessibility", std::string(PlatformWording::accessibilityTitle),
                              "Til globale genveje og indsættelse i andre apps", {access}),
                      }});

    // The program.
    UpdateController& updates = session_.trakko().updates();
    std::vector<SettingsControl> updateControls;
    // The update button exists only when updates are available. While a check runs it reads
    // "Søger…" and is disabled, so the check cannot be started twice from one page.
    if (updates.isAvailable()) {
        SettingsControl check = button(
            "update", updates.checking() ? "Søger…" : "Søg efter opdateringer",
            [this] { session_.trakko().updates().check(); }, "Søg efter opdateringer");
        check.enabled = !updates.checking();
        updateControls.push_back(std::move(check));
    }
    page.groups.push_back(
        SettingsGroup{"about",
                      true,
                      {row("version", "kavo flow " + info_.version,
                           updates.isAvailable() ? "Opdateringer fra " + info_.updateHost : "",
                           std::move(updateControls))}});
    page.groups.push_back(SettingsGroup{
        "closing",
        false,
        {row("closing", "", "", {note("closing", std::string(PlatformWording::stayInTrayNote))})}});
    return page;
}

} // namespace kavo
