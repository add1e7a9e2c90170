#pragma once

#include "core/AppLanguage.h"
#include "platform/InstalledApps.h"
#include "trakko/SettingsRow.h"

#include <optional>
#include <string>
#include <vector>

namespace kavo {

class AppCatalog;

// The items of an app pop-up: "Ingen" (or the "+ Tilføj app…" prompt), the
// catalog's selectable apps, the chosen app when it is not among them
// (by name, or by id with " (ikke installeret)"), a line and "Andet…".
class AppPopupModel {
public:
    // What choosing an item means.
    enum class Pick {
        nothing, // the prompt, a line, an item out of range
        none,    // "Ingen": no app
        app,     // an app, by id
        other,   // "Andet…": ask the user for an app by hand
    };
    struct Choice {
        Pick pick = Pick::nothing;
        std::string bundleID;

        friend bool operator==(const Choice&, const Choice&) = default;
    };

    AppPopupModel(const AppCatalog& catalog, const std::optional<std::string>& selected,
                  bool includeNone, AppLanguage language);
    // The same with the catalog's selectable apps already at hand, for pages
    // with many pop-ups.
    AppPopupModel(const AppCatalog& catalog, const std::vector<InstalledApp>& selectable,
                  const std::optional<std::string>& selected, bool includeNone,
                  AppLanguage language);

    const std::vector<PopupItem>& items() const { return items_; }
    // The item showing the chosen app; the first item when none is chosen.
    int selected() const { return selected_; }
    Choice choice(int index) const;

private:
    std::vector<PopupItem> items_;
    std::vector<Choice> choices_;
    int selected_ = 0;
};

} // namespace kavo
