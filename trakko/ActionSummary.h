#pragma once

#include "core/GestureAction.h"

#include <string>

namespace kavo {

class AppCatalog;
class Keyboard;

// What an action does, in a few words, for the gesture cards and the
// tray menu: the app's name, or the shortcut's title. Each view words the
// cases where there is nothing to name in its own way.
struct ActionSummaryTexts {
    // An app action with no app chosen.
    std::string noApp;
    // An app action whose app the catalog does not know.
    std::string notInstalled;
    // A shortcut action with no shortcut.
    std::string noShortcut;
};

std::string actionSummary(const GestureAction& action, const AppCatalog& catalog,
                          const Keyboard& keyboard, const ActionSummaryTexts& texts);

} // namespace kavo
