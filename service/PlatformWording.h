#pragma once

#include <string_view>

// The texts that name a facility of the desktop, in one place: the rest of
// the interface reads the same on every desktop, these say what a Linux
// desktop calls things. Used by the store, the session, the capsule, the
// menu, the dashboard and the update check.
namespace kavo::PlatformWording {

// Titles of the four dictation keys.
inline constexpr std::string_view holdKeyOption = "Alt";
inline constexpr std::string_view holdKeyRightOption = "Højre Alt (Alt Gr)";
inline constexpr std::string_view holdKeyControl = "Ctrl";
inline constexpr std::string_view holdKeyRightControl = "Højre Ctrl";

// The API line after the key was saved.
inline constexpr std::string_view keySaved = "Gemt sikkert i nøgleringen";

// The recorder could not start.
inline constexpr std::string_view microphoneFailed =
    "Mikrofonen kunne ikke starte. Kontrollér lydinput i lydindstillingerne.";

// Gesture rules with a held letter when the keys cannot be read.
inline constexpr std::string_view letterShortcutsNeedX11 = "Bogstavgenveje kræver en X11-session";
inline constexpr std::string_view letterShortcutsNeedX11English =
    "Letter shortcuts require an X11 session";

// The update alert's advice once the new version is downloaded: there is
// no Applications folder to replace the app in.
inline constexpr std::string_view updateQuitAndInstall =
    "Afslut kavo flow, og installer den nye version.";
inline constexpr std::string_view updateQuitAndInstallEnglish =
    "Quit kavo flow and install the new version.";

// Why the dictation shortcut could not be installed.
inline constexpr std::string_view shortcutNeedsX11 = "Genvejen kræver en X11-session";

// The tray icon's menu item that opens the popover, for trays where a left
// click never arrives.
inline constexpr std::string_view trayShowMenu = "Vis menuen";

// A second copy started in another session, where the bus cannot reach the
// first one: the data folder's lock is held.
inline constexpr std::string_view alreadyRunning = "kavo flow kører allerede";
inline constexpr std::string_view alreadyRunningDetail =
    "En anden kopi af kavo flow bruger allerede dine data på denne computer. Afslut den, og prøv "
    "igen.";

// The dashboard's notes on where things are kept: the smart-text prompt,
// and the API key with the question before it is removed.
inline constexpr std::string_view savedOnThisComputer = "Gemmes automatisk på denne computer";
inline constexpr std::string_view keyRemovalDetail =
    "Nøglen slettes fra nøgleringen på denne computer.";
inline constexpr std::string_view keyLocationNote =
    "Nøglen gemmes i nøgleringen på denne computer, aldrig i en fil. Den læses kun, når "
    "kavo flow sender lyd eller tekst til OpenAI.";

// The gesture settings: the four modifier toggles of a shortcut rule and
// their tooltip.
inline constexpr std::string_view modifierControl = "Ctrl";
inline constexpr std::string_view modifierOption = "Alt";
inline constexpr std::string_view modifierShift = "Shift";
inline constexpr std::string_view modifierCommand = "Super";
inline constexpr std::string_view modifierButtonsToolTip = "Kombinér Ctrl, Alt, Shift og Super";
inline constexpr std::string_view modifierButtonsToolTipEnglish = "Combine Ctrl, Alt, Shift and Super";

// The gesture settings' hints: where the program waits after login, what
// "System" appearance follows, and the multi-display move (no permission
// needed on X11).
inline constexpr std::string_view startsHiddenInTray = "Starter skjult i systembakken";
inline constexpr std::string_view startsHiddenInTrayEnglish = "Starts hidden in the system tray";
inline constexpr std::string_view appearanceHint = "System følger skrivebordet";
inline constexpr std::string_view appearanceHintEnglish = "System follows the desktop";
inline constexpr std::string_view pointerScreenHint = "Flere skærme · undtagen fuld skærm";
inline constexpr std::string_view pointerScreenHintEnglish = "Multiple displays · except full screen";

// The preferences page. Access is granted by the X server, not by a
// privacy setting: there is nothing to ask for, so the line says what is
// missing instead of offering a button.
inline constexpr std::string_view accessHeading = "Adgang på denne computer";
inline constexpr std::string_view accessibilityTitle = "Genveje og indsættelse";
inline constexpr std::string_view stayInTrayNote =
    "Appen bliver i systembakken, når du lukker vinduet.";

} // namespace kavo::PlatformWording
