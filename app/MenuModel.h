#pragma once

#include "app/MenuState.h"
#include "core/Gesture.h"
#include "dictation/Page.h"
#include "trakko/Keyboard.h"

#include <functional>
#include <string>

namespace kavo {

class AppStore;
class KeyboardLayout;

// The tray popover without its widgets: what it shows, read from the
// session and the gesture store on each call, and what its controls do.
// It keeps no state of its own, so a view asks for state() whenever the
// session announces a change. Main thread only.
class MenuModel {
public:
    MenuModel(AppStore& session, const KeyboardLayout& layout);
    MenuModel(const MenuModel&) = delete;
    MenuModel& operator=(const MenuModel&) = delete;

    // Set by the owner. openDashboard brings the dashboard forward on a
    // page (the popover closes itself first); quit ends the application
    // through its normal shutdown.
    std::function<void(Page)> openDashboard;
    std::function<void()> quit;

    MenuState state() const;
    // What a bare gesture will do: its app's name, its shortcut's title,
    // or that nothing (or an app no longer installed) is chosen.
    std::string gestureSummary(Gesture gesture) const;

    // --- the controls ---
    void setVoiceEnabled(bool enabled);
    void setSmartText(bool enabled);
    // True when the text went to the clipboard (the status line says so).
    bool copyLastText();
    void setRedarEnabled(bool enabled);
    void showUsage();
    void showHistory();
    void showPreferences();
    void quitApp();

private:
    void open(Page page);

    AppStore& session_;
    Keyboard keyboard_;
};

} // namespace kavo
