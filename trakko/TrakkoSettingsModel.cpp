/*
 * Describes the four settings pages as data: groups of rows of controls, each control carrying a
 * closure that edits TrakkoStore when the user acts. page(tab) builds a page from the store's
 * current state. Edits that go through the store rely on it to announce them. Choices the store
 * never sees (the selected card, a failed login change, the end of the app panel) call
 * notifyChanged instead. Closures capture ids and copies rather than positions, since a page may
 * be stale by the time it is clicked. catalogRefreshed, editingEnded and shown hold back catalog
 * refreshes while the user types.
 */
#include "trakko/TrakkoSettingsModel.h"

#include "core/GestureRule.h"
#include "core/MotionSettings.h"
#include "platform/KeyState.h"
#include "service/PlatformWording.h"
#include "trakko/ActionSummary.h"
#include "trakko/AppCatalog.h"
#include "trakko/AppPopupModel.h"
#include "trakko/GestureCardItem.h"
#include "trakko/GlowColor.h"
#include "trakko/TrakkoStore.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace kavo {

namespace {

using Kind = SettingsControl::Kind;

using settings::button;
using settings::custom;
using settings::note;
using settings::noteRow;
using settings::popup;
using settings::row;
using settings::segments;
using settings::toggle;

// Gives the position of the rule with this id in shortcuts, or -1 when it is gone. Closures look
// rules up again by id, because adding or removing a rule shifts the positions they saw when the
// page was built.
std::ptrdiff_t ruleIndex(const MotionSettings& motion, const Uuid& id) {
    const auto found = std::find_if(motion.shortcuts.begin(), motion.shortcuts.end(),
                                    [&id](const GestureRule& rule) { return rule.id == id; });
    return found == motion.shortcuts.end() ? -1 : found - motion.shortcuts.begin();
}

} // namespace

TrakkoSettingsModel::TrakkoSettingsModel(TrakkoStore& store, AppCatalog& catalog,
                                         const KeyboardLayout& layout, const KeyState& keyState,
                                         AppLanguage language)
    : store_(store)
    , catalog_(catalog)
    , keyboard_(layout)
    , keyState_(keyState)
    , language_(language) {}

// Returns false for a tab outside 0 to pageCount − 1 or for the tab already selected, so the
// caller rebuilds only on a real change.
bool TrakkoSettingsModel::selectTab(int tab) {
    if (tab < 0 || tab >= pageCount || tab == selectedTab_) return false;
    selectedTab_ = tab;
    return true;
}

// Repairs the selection lazily. When the stored gesture is not among the current mode's visible
// gestures, the first visible one takes its place. With no visible gestures, the old value is
// kept.
Gesture TrakkoSettingsModel::selectedGesture() const {
    const auto visible = store_.motion.visibleGestures();
    if (std::find(visible.begin(), visible.end(), selectedGesture_) == visible.end() &&
        !visible.empty())
        selectedGesture_ = visible.front();
    return selectedGesture_;
}

void TrakkoSettingsModel::setCheckingUpdates(bool checking) {
    checkingUpdates_ = checking;
}

void TrakkoSettingsModel::notifyChanged() const {
    // Does nothing until the owner sets changed.
    if (changed) changed();
}

// selectable_ must be set before the page is built, because appRow reads it. Tab 1 is Shortcuts, 2
// is Ignore and 3 is General; 0 or any other value falls back to Gestures.
SettingsPage TrakkoSettingsModel::page(int tab) const {
    // The General page has no app pop-up.
    selectable_ = tab == 3 ? std::vector<InstalledApp>{} : catalog_.selectableApps();
    switch (tab) {
    case 1:
        return shortcutsPage();
    case 2:
        return ignoredPage();
    case 3:
        return generalPage();
    default:
        return gesturesPage();
    }
}

SettingsControl TrakkoSettingsModel::headerSwitch() const {
    // Writes the same setting as the Active toggle on the General page.
    return toggle("enabled.header", store_.enabled(), t("Aktivér Redar", "Enable Redar"),
                  [this](bool on) { store_.setEnabled(on); });
}

// Returns whether the page should be rebuilt now. A refresh that arrives while the user types is
// only noted, so the field being edited is not rebuilt during typing; editingEnded or shown then
// report it once.
bool TrakkoSettingsModel::catalogRefreshed(bool userTyping) {
    if (userTyping) {
        refreshPending_ = true;
        return false;
    }
    refreshPending_ = false;
    return true;
}

// Returns true once after a deferred refresh and clears the flag. For example, a refresh during
// typing followed by two calls gives true, then false.
bool TrakkoSettingsModel::editingEnded() {
    return std::exchange(refreshPending_, false);
}

bool TrakkoSettingsModel::shown() {
    return std::exchange(refreshPending_, false);
}

// --- Gestures ---

std::string TrakkoSettingsModel::cardSummary(Gesture gesture) const {
    // No binding reads None and a disabled binding reads Off. Otherwise actionSummary describes
    // the action and is handed the texts None, Not installed and No shortcut.
    const auto binding = store_.motion.binding(gesture);
    if (!binding) return t("Ingen", "None");
    if (!binding->enabled) return t("Slået fra", "Off");
    return actionSummary(binding->action, catalog_, keyboard_,
                         {t("Ingen", "None"), t("Ikke installeret", "Not installed"),
                          t("Ingen genvej", "No shortcut")});
}

// An app action needs a non-empty bundle ID, and a shortcut action needs a valid shortcut. Only
// then can the Try action button be pressed.
bool TrakkoSettingsModel::actionComplete(const GestureAction& action) const {
    if (action.kind == GestureAction::Kind::app)
        return action.bundleID && !action.bundleID->empty();
    return action.shortcut && action.shortcut->isValid();
}

// Builds the mode switch, one card per visible gesture, the editor for the selected gesture's
// binding, the repeat-to-hide toggle and a closing note. The selection is read once through
// selectedGesture(), so every part agrees on it.
SettingsPage TrakkoSettingsModel::gesturesPage() const {
    const MotionSettings& motion = store_.motion;
    const bool simple = motion.mode == GestureMode::simple;
    const Gesture selected = selectedGesture();
    SettingsPage page;

    const std::string simpleHint =
        t("Ryst og cirkel · samme handling", "Shake and circle · the same action");
    page.groups.push_back(
        {"mode",
         true,
         {row("mode", t("Bevægelser", "Gestures"),
              simple ? simpleHint
                     : t("Ryst i begge retninger · cirkel har sin egen handling",
                         "Shake in either direction · circle has its own action"),
              {segments(
                  "mode", {t("Al bevægelse", "All movement"), t("Ryst + cirkel", "Shake + circle")},
                  simple ? 0 : 1, t("Bevægelsestilstand", "Gesture mode"), [this](int index) {
                      // Switching mode resets the selection to the first gesture the new mode
                      // shows before committing, so the binding group of the rebuilt page matches
                      // a visible card.
                      store_.motion.mode = index == 0 ? GestureMode::simple : GestureMode::combined;
                      selectedGesture_ = store_.motion.visibleGestures().front();
                      store_.commitMotion();
                  })})}});

    const auto visible = motion.visibleGestures();
    std::vector<GestureCardItem> cards;
    for (Gesture gesture : visible) {
        GestureCardItem card;
        card.gesture = gesture;
        card.symbol = std::string(symbol(gesture));
        card.title = title(gesture);
        card.summary = cardSummary(gesture);
        const auto binding = motion.binding(gesture);
        // A card counts as enabled only when it has a binding that is switched on.
        card.enabled = binding && binding->enabled;
        card.selected = gesture == selected;
        // Two cards get 291 points each; any other count gets 190 each.
        card.width = visible.size() == 2 ? 291 : 190;
        // Screen readers hear the title followed by the summary, for instance the gesture title
        // and ", Off".
        card.accessibleName = card.title + ", " + card.summary;
        card.accessibleValue = card.selected ? t("Valgt", "Selected") : std::string();
        cards.push_back(std::move(card));
    }
    SettingsControl cardsControl =
        custom<std::vector<GestureCardItem>>("cards", gestureCards, std::move(cards), {});
    // The closure keeps its own copy of the gesture list, so an index maps to the cards as they
    // were drawn, and an index outside them is ignored. The selection lives only in this model,
    // not in the store, so notifyChanged asks for the rebuild.
    cardsControl.chosen = [this, visible](int index) {
        if (index < 0 || index >= static_cast<int>(visible.size())) return;
        selectedGesture_ = visible[static_cast<std::size_t>(index)];
        notifyChanged();
    };
    // Two wide cards stand out a little beyond the groups; one sits at the start.
    constexpr int cardSpacing = 14;
    // Two cards span 2 × 291 + 14 + 8 = 604 points; for any other count the width is 0.
    const int cardsWidth = visible.size() == 2 ? 2 * 291 + cardSpacing + 8 : 0;
    // The card count is part of the group key, so groups with different counts never share a key.
    page.groups.push_back({"cards." + std::to_string(visible.size()),
                           false,
                           {row("cards", {}, {}, {std::move(cardsControl)})},
                           cardsWidth});

    // When the selected gesture has no binding, the page has no editor group.
    if (const auto binding = motion.binding(selected)) {
        std::vector<SettingsRow> rows;
        const std::string gestureTitle = title(selected);
        rows.push_back(
            row("binding", simple ? t("Al bevægelse", "All movement") : gestureTitle,
                simple ? t("Ryst eller tegn en cirkel", "Shake or draw a circle") : hint(selected),
                {toggle("binding.enabled", binding->enabled,
                        t("Aktivér ", "Enable ") + gestureTitle, [this, selected](bool on) {
                            // Only the enabled flag is passed here; the action argument stays
                            // empty.
                            store_.setBinding(selected, std::nullopt, on);
                        })}));
        addActionEditor(rows, "binding", binding->action, [this, selected](GestureAction action) {
            // The reverse of the toggle above: the action is passed and the enabled flag stays
            // empty.
            store_.setBinding(selected, std::move(action), std::nullopt);
        });
        SettingsControl test =
            button("binding.test", t("Prøv handlingen", "Try action"), [this, selected] {
                // Does nothing unless the owner has set testGesture.
                if (testGesture) testGesture(selected);
            });
        // Trying needs the binding on, the feature on and a complete action.
        test.enabled = binding->enabled && store_.enabled() && actionComplete(binding->action);
        rows.push_back(row("binding.test", {}, {}, {std::move(test)}));
        // Keyed by the gesture's raw value, so each selected gesture gets its own group key.
        page.groups.push_back(
            {"binding." + std::string(rawValues<Gesture>[static_cast<int>(selected)]), true,
             std::move(rows)});
    }

    page.groups.push_back(
        {"repeat",
         true,
         {row("hideOnRepeat",
              t("Samme bevægelse igen skjuler appen", "Repeat the gesture to hide the app"),
              t("Gentag inden for 3 sekunder · gælder Åbn app",
                "Repeat within 3 seconds · applies to Open app"),
              {toggle("hideOnRepeat", motion.hideOnRepeat,
                      t("Samme bevægelse igen skjuler appen", "Repeat the gesture to hide the app"),
                      [this](bool on) {
                          // Written into the motion settings and committed at once, like the other
                          // motion edits on these pages.
                          store_.motion.hideOnRepeat = on;
                          store_.commitMotion();
                      })})}});
    page.groups.push_back(
        {"local",
         false,
         {noteRow("local", t("Alt foregår lokalt. Appen startes, hvis den er lukket, og bringes "
                             "frem, hvis den kører.",
                             "Everything runs locally. Closed apps launch; running apps come to "
                             "the front."))}});
    return page;
}

// --- the action editor and the app pop-up ---

SettingsRow TrakkoSettingsModel::appRow(const std::string& key,
                                        const std::optional<std::string>& selected,
                                        bool includeNone,
                                        std::function<void(std::optional<std::string>)> pick,
                                        std::string title, std::string hint,
                                        std::string accessibleName, int width) const {
    // The pop-up model is shared with the closure, so an index chosen later maps to the same item
    // list the pop-up was built with, even after selectable_ has been replaced.
    const auto apps = std::make_shared<const AppPopupModel>(catalog_, selectable_, selected,
                                                            includeNone, language_);
    SettingsControl control =
        popup(key, apps->items(), apps->selected(), std::move(accessibleName),
              [this, apps, pick](int index) {
                  const auto choice = apps->choice(index);
                  // Pick::nothing leaves the action as it is, Pick::none passes no app, Pick::app
                  // passes the chosen bundle ID, and Pick::other opens the app panel.
                  switch (choice.pick) {
                  case AppPopupModel::Pick::nothing:
                      break;
                  case AppPopupModel::Pick::none:
                      pick(std::nullopt);
                      break;
                  case AppPopupModel::Pick::app:
                      pick(choice.bundleID);
                      break;
                  case AppPopupModel::Pick::other:
                      // The pop-up goes back to the earlier choice at once (the
                      // page refresh does that); the page is brought up to date
                      // again when the panel closes, whatever the answer.
                      catalog_.chooseOther([this, pick](std::optional<std::string> bundleID) {
                          if (bundleID) pick(std::move(bundleID));
                          notifyChanged();
                      });
                      break;
                  }
              });
    control.width = width;
    return row(key, std::move(title), std::move(hint), {std::move(control)});
}

void TrakkoSettingsModel::addActionEditor(std::vector<SettingsRow>& rows, const std::string& prefix,
                                          const GestureAction& action,
                                          std::function<void(GestureAction)> apply) const {
    // Each closure below copies the action as it was when the editor was built, changes one field
    // and applies the copy only if that changed something. Example: pressing Open app while the
    // action is already an app action leaves changed equal to action, so nothing is committed.
    const bool app = action.kind == GestureAction::Kind::app;
    rows.push_back(row(
        prefix + ".kind", t("Handling", "Action"),
        app ? t("Åbn eller bring appen frem", "Launch or bring the app to the front")
            : t("Trakko trykker dine valgte taster", "Trakko presses your selected keys"),
        {segments(prefix + ".kind", {t("Åbn app", "Open app"), t("Tryk genvej", "Press shortcut")},
                  app ? 0 : 1, t("Handling", "Action"), [action, apply](int index) {
                      GestureAction changed = action;
                      changed.kind =
                          index == 0 ? GestureAction::Kind::app : GestureAction::Kind::shortcut;
                      if (changed != action) apply(std::move(changed));
                  })}));
    // An app action ends with the app pop-up, built with includeNone set. A shortcut action gets
    // the key editor, two notes and the conflict note instead.
    if (app) {
        rows.push_back(appRow(
            prefix + ".app", action.bundleID, true,
            [action, apply](std::optional<std::string> bundleID) {
                GestureAction changed = action;
                changed.bundleID = std::move(bundleID);
                if (changed != action) apply(std::move(changed));
            },
            "App", t("Du vælger selv", "Your choice"), "App", 250));
        return;
    }
    SettingsRow keys = row(
        prefix + ".shortcut", t("Genvej der trykkes", "Keys to press"), {},
        {custom<std::optional<KeyShortcut>>(prefix + ".shortcut", shortcutEditor, action.shortcut,
                                            [action, apply](std::optional<KeyShortcut> shortcut) {
                                                GestureAction changed = action;
                                                changed.shortcut = std::move(shortcut);
                                                if (changed != action) apply(std::move(changed));
                                            })});
    keys.stacked = true;
    rows.push_back(std::move(keys));
    SettingsRow notes = row(
        prefix + ".notes", {}, {},
        {note(prefix + ".notes.extra", t("Ekstra tast sendes bagefter, uden modifier-taster.",
                                         "The extra key is sent afterwards, without modifiers.")),
         note(prefix + ".notes.recipient",
              t("Den app eller funktion, der bruger genvejen, reagerer selv. "
                "Trakko vælger ingen modtager.",
                "The app or feature using this shortcut responds directly. "
                "Trakko does not choose a recipient."))});
    notes.stacked = true;
    rows.push_back(std::move(notes));
    // Conflicts are looked up only when a shortcut is set. The conflict note row is added either
    // way and receives the result as its last argument.
    const bool conflict = action.shortcut && store_.motion.shortcutConflict(*action.shortcut);
    rows.push_back(noteRow(prefix + ".conflict",
                           t("Denne genvej bruges af flere bevægelser.",
                             "This shortcut is assigned to more than one gesture."),
                           Tone::orange, conflict));
}

// --- Shortcuts ---

SettingsPage TrakkoSettingsModel::shortcutsPage() const {
    // Builds an intro note, one group per rule keyed by the rule's UUID, and a closing group. The
    // closing group holds the add button and, when needed, a note about letter keys.
    const MotionSettings& motion = store_.motion;
    SettingsPage page;
    page.groups.push_back({"intro",
                           false,
                           {noteRow("intro", t("Hver genvej har sin egen bevægelse, uafhængigt af "
                                               "hovedindstillingen.",
                                               "Each shortcut has its own gesture, independent of "
                                               "the main setting."))}});

    for (std::size_t i = 0; i < motion.shortcuts.size(); ++i) {
        const GestureRule& rule = motion.shortcuts[i];
        const Uuid id = rule.id;
        // Rules are numbered from 1 in labels, so the rule at index 0 reads Shortcut 1.
        const std::string n = std::to_string(i + 1);
        const std::string prefix = "rule." + id.uuidString();
        // Edits one rule, found again by its id, and stores the settings.
        const auto edit = [this, id](std::function<void(GestureRule&)> change) {
            const auto index = ruleIndex(store_.motion, id);
            // A rule removed since the page was built turns the edit into a no-op.
            if (index < 0) return;
            change(store_.motion.shortcuts[static_cast<std::size_t>(index)]);
            store_.commitMotion();
        };

        std::vector<SettingsRow> rows;
        SettingsControl modifiers = custom<ModifierFlags>(
            prefix + ".modifiers", modifierButtons, rule.effectiveFlags(),
            [edit](ModifierFlags flags) {
                // Only the bits within Modifier::mask are stored.
                edit([flags](GestureRule& r) { r.triggerFlags = flags & Modifier::mask; });
            });
        modifiers.accessibleName = t("Modifier-taster, genvej ", "Modifier keys, shortcut ") + n;
        modifiers.toolTip = t(PlatformWording::modifierButtonsToolTip,
                              PlatformWording::modifierButtonsToolTipEnglish);
        SettingsControl letter = custom<std::string>(
            prefix + ".letter", letterField,
            rule.keyCode ? keyboard_.letter(*rule.keyCode).value_or("") : std::string(),
            [this, edit](std::string typed) {
                // An empty field clears the letter. So does text the keyboard layout has no key
                // code for, since code() then yields no value.
                const auto code = typed.empty() ? std::nullopt : keyboard_.code(typed);
                edit([code](GestureRule& r) { r.keyCode = code; });
            });
        letter.accessibleName = t("Valgfrit bogstav", "Optional letter");
        letter.toolTip = t("Valgfrit bogstav (A–Z)", "Optional letter (A–Z)");
        SettingsControl remove = button(
            prefix + ".remove", "−",
            [this, id] {
                // Removes the rule by its id rather than by i, which may be stale.
                const auto index = ruleIndex(store_.motion, id);
                if (index < 0) return;
                store_.motion.shortcuts.erase(store_.motion.shortcuts.begin() + index);
                store_.commitMotion();
            },
            t("Fjern genvej ", "Remove shortcut ") + n);
        rows.push_back(row(prefix + ".keys", t("Genvej ", "Shortcut ") + n, {},
                           {std::move(modifiers), std::move(letter), std::move(remove)}));

        const bool combined = rule.movement != GestureMode::simple;
        std::vector<SettingsControl> movement;
        movement.push_back(
            segments(prefix + ".movement",
                     {t("Al bevægelse", "All movement"), t("Ryst + cirkel", "Shake + circle")},
                     combined ? 1 : 0, t("Bevægelsestype, genvej ", "Gesture type, shortcut ") + n,
                     [edit](int index) {
                         // Choosing All movement also resets the gesture to shake; choosing Shake
                         // + circle keeps the stored gesture.
                         edit([index](GestureRule& r) {
                             if (index == 0) {
                                 r.movement = GestureMode::simple;
                                 r.gesture = Gesture::shake;
                             } else {
                                 r.movement = GestureMode::combined;
                             }
                         });
                     }));
        if (combined) {
            // Any gesture other than circle is shown as shake.
            const int shown = rule.gesture == Gesture::circle ? 1 : 0;
            movement.push_back(
                popup(prefix + ".gesture",
                      {{PopupItem::Type::item, title(Gesture::shake), "shake"},
                       {PopupItem::Type::item, title(Gesture::circle), "circle"}},
                      shown, t("Bevægelse, genvej ", "Gesture, shortcut ") + n, [edit](int index) {
                          edit([index](GestureRule& r) {
                              // Sets the movement as well, so the pick stands even if the stored
                              // rule has become simple since the page was built.
                              r.gesture = index == 1 ? Gesture::circle : Gesture::shake;
                              r.movement = GestureMode::combined;
                          });
                      }));
        }
        rows.push_back(row(
            prefix + (combined ? ".movement.combined" : ".movement.simple"),
            t("Bevægelse", "Gesture"),
            combined ? t("Vælg ryst eller cirkel", "Choose shake or circle")
                     : t("Ryst og cirkel · samme handling", "Shake and circle · the same action"),
            std::move(movement)));

        addActionEditor(rows, prefix, rule.action, [edit](GestureAction action) {
            // action is captured by reference; edit calls change before it returns, so action is
            // still alive when it is moved from.
            edit([&action](GestureRule& r) { r.action = std::move(action); });
        });
        // duplicateRule is asked about this rule's position; the note tells the user that only the
        // topmost of matching rules works.
        rows.push_back(noteRow(prefix + ".duplicate",
                               t("Kombinationen bruges allerede. Kun den øverste virker.",
                                 "This combination is already assigned. Only the first one works."),
                               Tone::orange, motion.duplicateRule(static_cast<std::ptrdiff_t>(i))));
        page.groups.push_back({prefix, true, std::move(rows)});
    }

    std::vector<SettingsRow> closing;
    closing.push_back(
        row("rule.add", {}, {}, {button("rule.add", t("+ Tilføj genvej", "+ Add shortcut"), [this] {
                // A new rule starts with the option modifier, shake in combined mode, and an app
                // action with no app chosen yet.
                GestureRule rule;
                rule.modifier = ShakeAction::Modifier::option;
                rule.gesture = Gesture::shake;
                rule.movement = GestureMode::combined;
                rule.action = GestureAction::withBundleID(std::nullopt);
                store_.motion.shortcuts.push_back(std::move(rule));
                store_.commitMotion();
            })}));
    const bool letters = std::any_of(motion.shortcuts.begin(), motion.shortcuts.end(),
                                     [](const GestureRule& r) { return r.keyCode.has_value(); });
    // The letter note is added only when some rule uses a letter and held keys cannot be read.
    if (letters && !keyState_.canReadKeys())
        closing.push_back(noteRow("rule.letters",
                                  t(PlatformWording::letterShortcutsNeedX11,
                                    PlatformWording::letterShortcutsNeedX11English),
                                  Tone::orange));
    page.groups.push_back({"rule.closing", false, std::move(closing)});
    return page;
}

// --- Ignored apps ---

SettingsPage TrakkoSettingsModel::ignoredPage() const {
    SettingsPage page;
    page.groups.push_back(
        {"intro",
         false,
         {noteRow("intro", t("Bevægelser ignoreres, når en af disse apps er forrest.",
                             "Gestures are ignored when one of these apps is in "
                             "front."))}});
    std::vector<SettingsRow> rows;
    const auto& ignored = store_.ignoredBundleIDs();
    for (std::size_t i = 0; i < ignored.size(); ++i) {
        // The remove closure keeps its own copy of the id.
        const std::string id = ignored[i];
        const auto app = catalog_.app(id);
        // Apps the catalog does not know are listed by their bundle ID.
        const std::string name = app ? app->name : id;
        // The index and the id together form the row key, so repeated ids still get distinct keys.
        rows.push_back(
            row("ignored." + std::to_string(i) + "." + id, name, {},
                {button(
                    "ignored." + std::to_string(i) + "." + id + ".remove", "−",
                    [this, id] {
                        auto ids = store_.ignoredBundleIDs();
                        // std::erase removes every entry equal to id, duplicates included.
                        std::erase(ids, id);
                        store_.setIgnoredBundleIDs(std::move(ids));
                    },
                    t("Fjern ", "Remove ") + name + t(" fra Ignorér", " from Ignore"))}));
    }
    // An empty list shows a note in place of rows.
    if (ignored.empty())
        rows.push_back(noteRow("ignored.none", t("Ingen apps ignoreres.", "No apps are ignored.")));
    page.groups.push_back({"ignored", true, std::move(rows)});

    const std::string addTitle = t("Tilføj app til Ignorér", "Add app to Ignore");
    // No app is preselected and includeNone is false. The pick ignores an empty choice and ids
    // that are already listed.
    page.groups.push_back({"ignore.add",
                           true,
                           {appRow(
                               "ignore.add", std::nullopt, false,
                               [this](std::optional<std::string> bundleID) {
                                   if (!bundleID) return;
                                   auto ids = store_.ignoredBundleIDs();
                                   if (std::find(ids.begin(), ids.end(), *bundleID) != ids.end())
                                       return;
                                   ids.push_back(*bundleID);
                                   store_.setIgnoredBundleIDs(std::move(ids));
                               },
                               addTitle, {}, addTitle, 250)}});
    return page;
}

// --- General ---

SettingsPage TrakkoSettingsModel::generalPage() const {
    SettingsPage page;

    const auto login = store_.launchAtLoginStatus();
    // A login item that still requires approval shows the toggle as on.
    const bool loginOn =
        login == LoginItems::Status::enabled || login == LoginItems::Status::requiresApproval;
    // The item index equals the stored sensitivity, from 0 for Low to 2 for High. The reset button
    // below sets 1, Medium.
    SettingsControl sensitivity = popup("sensitivity",
                                        {{PopupItem::Type::item, t("Lav", "Low"), "0"},
                                         {PopupItem::Type::item, t("Mellem", "Medium"), "1"},
                                         {PopupItem::Type::item, t("Høj", "High"), "2"}},
                                        store_.sensitivity(), t("Følsomhed", "Sensitivity"),
                                        [this](int index) { store_.setSensitivity(index); });
    page.groups.push_back(
        {"feature",
         true,
         {row("enabled", t("Aktiv", "Active"),
              t("Lyt efter musebevægelser", "Listen for mouse gestures"),
              {toggle("enabled", store_.enabled(), t("Aktiv", "Active"),
                      [this](bool on) { store_.setEnabled(on); })}),
          row("login", t("Start ved login", "Launch at login"),
              t(PlatformWording::startsHiddenInTray, PlatformWording::startsHiddenInTrayEnglish),
              {toggle("login", loginOn, t("Start ved login", "Launch at login"),
                      [this](bool on) {
                          // If setLaunchAtLogin throws, its message is kept in loginError_ and
                          // shown in red at the end of the page. A successful change clears the
                          // message.
                          try {
                              store_.setLaunchAtLogin(on);
                              loginError_.reset();
                          } catch (const std::exception& failure) {
                              loginError_ = failure.what();
                          }
                          // A failed change is not announced by the store.
                          notifyChanged();
                      })}),
          row("sensitivity", t("Følsomhed", "Sensitivity"),
              t("Tre vendinger · ingen ekstra ventetid", "Three reversals · no extra delay"),
              {std::move(sensitivity),
               button("sensitivity.reset", t("Nulstil følsomhed", "Reset sensitivity"),
                      [this] { store_.setSensitivity(1); })})}});

    page.groups.push_back(
        {"screen",
         true,
         {row("moveToPointerScreen",
              t("Åbn på skærmen med markøren", "Open on the cursor’s screen"),
              t(PlatformWording::pointerScreenHint, PlatformWording::pointerScreenHintEnglish),
              {toggle("moveToPointerScreen", store_.moveToPointerScreen(),
                      t("Åbn på skærmen med markøren", "Open on the cursor’s screen"),
                      [this](bool on) { store_.setMoveToPointerScreen(on); })}),
          row("glowEnabled", t("Glow omkring markøren", "Cursor glow"),
              t("Et diskret lys følger markøren, mens du vifter",
                "A subtle glow follows the cursor while you shake"),
              {toggle("glowEnabled", store_.glowEnabled(),
                      t("Glow omkring markøren", "Cursor glow"),
                      [this](bool on) { store_.setGlowEnabled(on); })}),
          [this] {
              // Built inside a lambda so the well can get its accessible name before it is moved
              // into the row.
              SettingsControl well =
                  custom<GlowColor>("glowColor", colorWell, store_.glowColor(),
                                    [this](GlowColor color) { store_.setGlowColor(color); });
              well.accessibleName = t("Glow-farve", "Glow colour");
              return row("glowColor", t("Glow-farve", "Glow colour"), {},
                         {std::move(well),
                          button("glow.preview", t("Prøv glow", "Try glow"),
                                 [this] {
                                     // Does nothing unless the owner has set previewGlow.
                                     if (previewGlow) previewGlow();
                                 }),
                          button("glow.default", t("Standardfarve", "Default colour"),
                                 [this] { store_.setGlowHex("F6BED8"); })});
          }()}});

    // Any stored value other than light or dark, the empty string included, selects System at
    // index 0.
    const std::string& appearance = store_.motion.appearance;
    page.groups.push_back(
        {"appearance",
         true,
         {row("appearance", t("Udseende", "Appearance"),
              t(PlatformWording::appearanceHint, PlatformWording::appearanceHintEnglish),
              {popup("appearance",
                     {{PopupItem::Type::item, "System", "system"},
                      {PopupItem::Type::item, t("Lys", "Light"), "light"},
                      {PopupItem::Type::item, t("Mørk", "Dark"), "dark"}},
                     appearance == "light"  ? 1
                     : appearance == "dark" ? 2
                                            : 0,
                     t("Udseende", "Appearance"), [this](int index) {
                         static constexpr const char* values[] = {"system", "light", "dark"};
                         // An index outside the three values is ignored.
                         if (index < 0 || index > 2) return;
                         store_.motion.appearance = values[index];
                         store_.commitMotion();
                     })})}});

    // The update group appears only when there is an update host. While a check runs, as reported
    // through setCheckingUpdates, the button reads Checking… and is disabled.
    if (!updateHost.empty()) {
        SettingsControl check =
            button("updates",
                   checkingUpdates_ ? t("Søger…", "Checking…")
                                    : t("Søg efter opdateringer…", "Check for Updates…"),
                   [this] {
                       if (checkUpdates) checkUpdates();
                   });
        check.enabled = !checkingUpdates_;
        page.groups.push_back(
            {"updates",
             true,
             {row("updates", "kavo flow " + version,
                  t("Opdateringer fra ", "Updates from ") + updateHost, {std::move(check)})}});
    }

    // The login failure kept by the toggle above is shown as the last group.
    if (loginError_)
        page.groups.push_back(
            {"loginError", false, {noteRow("loginError", *loginError_, Tone::red)}});
    return page;
}

} // namespace kavo
