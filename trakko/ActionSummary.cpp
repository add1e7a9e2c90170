/*
 * Names an action in a few words. An app action gives the catalog's name for its bundle ID, and a
 * shortcut action gives the keyboard's title for it. The caller's texts cover an empty bundle ID,
 * an app the catalog does not know, and a missing shortcut.
 */
#include "trakko/ActionSummary.h"

#include "trakko/AppCatalog.h"
#include "trakko/Keyboard.h"

namespace kavo {

std::string actionSummary(const GestureAction& action, const AppCatalog& catalog,
                          const Keyboard& keyboard, const ActionSummaryTexts& texts) {
    switch (action.kind) {
    case GestureAction::Kind::app:
        if (!action.bundleID || action.bundleID->empty()) return texts.noApp;
        if (auto app = catalog.app(*action.bundleID)) return app->name;
        return texts.notInstalled;
    case GestureAction::Kind::shortcut:
        if (action.shortcut) return keyboard.title(*action.shortcut);
        return texts.noShortcut;
    }
    // Reached only for a kind outside the two handled cases.
    return texts.noApp;
}

} // namespace kavo
