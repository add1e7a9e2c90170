#pragma once

#include "core/AppLanguage.h"
#include "core/Gesture.h"
#include "core/GestureAction.h"
#include "platform/InstalledApps.h"
#include "trakko/Keyboard.h"
#include "trakko/SettingsRow.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

class AppCatalog;
class KeyState;
class KeyboardLayout;
class TrakkoStore;

// The four gesture settings pages without their widgets: Gestures,
// Shortcuts, Ignored apps and General, built as settings pages from the
// gesture store on every call, with callbacks that write straight through
// the store (which saves and announces each change). Keeps only what the
// store does not: the page and gesture on show, the last launch-at-login
// error, whether an update check runs, and a catalog refresh held back
// while the user types. Main thread only.
class TrakkoSettingsModel {
public:
    // The custom controls the pages use; their values are CustomValue<…>
    // of the type named.
    static constexpr const char* gestureCards =
        "gestureCards"; // std::vector<GestureCardItem>, chosen(index)
    static constexpr const char* shortcutEditor = "shortcutEditor";   // std::optional<KeyShortcut>
    static constexpr const char* modifierButtons = "modifierButtons"; // ModifierFlags
    static constexpr const char* letterField = "letterField";         // std::string
    static constexpr const char* colorWell = "colorWell";             // GlowColor

    static constexpr int pageCount = 4;

    TrakkoSettingsModel(TrakkoStore& store, AppCatalog& catalog, const KeyboardLayout& layout,
                        const KeyState& keyState, AppLanguage language);
    TrakkoSettingsModel(const TrakkoSettingsModel&) = delete;
    TrakkoSettingsModel& operator=(const TrakkoSettingsModel&) = delete;

    // --- set by the owner ---
    // Tries a gesture's action as if it was made with no keys held.
    std::function<void(Gesture)> testGesture;
    std::function<void()> previewGlow;
    std::function<void()> checkUpdates;
    // A change the store does not announce (a page or card picked, a
    // failed login change, a closed file panel): the view brings itself up
    // to date.
    std::function<void()> changed;
    // "kavo flow " + version and "Opdateringer fra " + host on the General
    // page; without a host there is no update row.
    std::string version;
    std::string updateHost;

    // --- state ---
    int selectedTab() const { return selectedTab_; }
    // 0...3; anything else is ignored. True when the page changed.
    bool selectTab(int tab);
    Gesture selectedGesture() const;
    // The owner sets it from the update check and refreshes its view.
    void setCheckingUpdates(bool checking);
    bool checkingUpdates() const { return checkingUpdates_; }
    const std::optional<std::string>& loginError() const { return loginError_; }

    // --- the pages ---
    SettingsPage page() const { return page(selectedTab_); }
    SettingsPage page(int tab) const;
    // The feature switch in the header, titled by headerTitle().
    SettingsControl headerSwitch() const;
    std::string headerTitle() const { return "Redar"; }

    // --- the catalog ---
    // A new scan is in. True when the page should be rebuilt now; false
    // while the user types (in a text field or the shortcut editor), and
    // then the rebuild waits for editingEnded() or shown().
    bool catalogRefreshed(bool userTyping);
    // The user left a text field or the shortcut editor. True when a held
    // back catalog refresh should now be applied.
    bool editingEnded();
    // The pages came on show. True when a held back refresh is pending.
    bool shown();
    bool refreshPending() const { return refreshPending_; }

private:
    std::string t(std::string_view danish, std::string_view english) const {
        return language_.pick(danish, english);
    }
    void notifyChanged() const;

    SettingsPage gesturesPage() const;
    SettingsPage shortcutsPage() const;
    SettingsPage ignoredPage() const;
    SettingsPage generalPage() const;

    // The rows that edit an action; `apply` stores a changed action.
    void addActionEditor(std::vector<SettingsRow>& rows, const std::string& prefix,
                         const GestureAction& action,
                         std::function<void(GestureAction)> apply) const;
    SettingsRow appRow(const std::string& key, const std::optional<std::string>& selected,
                       bool includeNone, std::function<void(std::optional<std::string>)> pick,
                       std::string title, std::string hint, std::string accessibleName,
                       int width) const;
    std::string cardSummary(Gesture gesture) const;
    bool actionComplete(const GestureAction& action) const;

    TrakkoStore& store_;
    AppCatalog& catalog_;
    Keyboard keyboard_;
    const KeyState& keyState_;
    AppLanguage language_;
    int selectedTab_ = 0;
    mutable Gesture selectedGesture_ = Gesture::shake;
    bool checkingUpdates_ = false;
    // Written by the callbacks of the pages, which are built by const calls.
    mutable std::optional<std::string> loginError_;
    bool refreshPending_ = false;
    // The catalog's selectable apps, read once per page built.
    mutable std::vector<InstalledApp> selectable_;
};

} // namespace kavo
