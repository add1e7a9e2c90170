/*
 * Builds an app pop-up's items and, in step with them, the choice each item stands for, so an
 * index the pop-up reports maps back to a Choice through choice(). The order is the leading None
 * item or add prompt, the selectable apps, the chosen app when it is not among them, a separator
 * and Other. selected_ points at the chosen app's item and otherwise stays 0, the leading item.
 */
#include "trakko/AppPopupModel.h"

#include "trakko/AppCatalog.h"

namespace kavo {

AppPopupModel::AppPopupModel(const AppCatalog& catalog, const std::optional<std::string>& selected,
                             bool includeNone, AppLanguage language)
    : AppPopupModel(catalog, catalog.selectableApps(), selected, includeNone, language) {}

AppPopupModel::AppPopupModel(const AppCatalog& catalog, const std::vector<InstalledApp>& selectable,
                             const std::optional<std::string>& selected, bool includeNone,
                             AppLanguage language) {
    // Four is the most extra items one model can get: the leading item, an unlisted chosen app,
    // the separator and Other.
    items_.reserve(selectable.size() + 4);
    choices_.reserve(selectable.size() + 4);
    // items_ and choices_ grow only through this lambda, so index i of one always belongs to index
    // i of the other.
    const auto add = [this](PopupItem item, Choice choice) {
        items_.push_back(std::move(item));
        choices_.push_back(std::move(choice));
    };
    if (includeNone)
        add({PopupItem::Type::item, language.pick("Ingen", "None"), {}}, {Pick::none, {}});
    else
        add({PopupItem::Type::prompt, language.pick("+ Tilføj app…", "+ Add app…"), {}},
            {Pick::nothing, {}});

    // An empty id counts as no choice, so selected() then stays 0.
    const bool chosen = selected && !selected->empty();
    bool listed = false;
    for (const InstalledApp& app : selectable) {
        if (chosen && app.bundleID == *selected) {
            selected_ = static_cast<int>(items_.size());
            listed = true;
        }
        add({PopupItem::Type::item, app.name, app.bundleID}, {Pick::app, app.bundleID});
    }
    if (chosen && !listed) {
        // An app that is gone stays chosen until the user picks another.
        const auto known = catalog.app(*selected);
        // A catalog app outside the selectable list shows its name; an unknown id shows the id
        // with the not-installed suffix.
        const std::string title =
            known ? known->name
                  : *selected + language.pick(" (ikke installeret)", " (not installed)");
        selected_ = static_cast<int>(items_.size());
        add({PopupItem::Type::item, title, *selected}, {Pick::app, *selected});
    }
    add({PopupItem::Type::separator, {}, {}}, {Pick::nothing, {}});
    add({PopupItem::Type::item, language.pick("Andet…", "Other…"), {}}, {Pick::other, {}});
}

AppPopupModel::Choice AppPopupModel::choice(int index) const {
    // Negative or past-the-end indexes give a default Choice: Pick::nothing with no id.
    if (index < 0 || index >= static_cast<int>(choices_.size())) return {};
    return choices_[static_cast<std::size_t>(index)];
}

} // namespace kavo
