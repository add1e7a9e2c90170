#pragma once

#include "platform/AppInfo.h"
#include "trakko/SettingsRow.h"

#include <functional>
#include <string>
#include <string_view>

namespace kavo {

class AppStore;
class Desktop;

// The preferences page without its widgets: the dictation key, the spoken
// language, the start sound, launch at login, what the history keeps, the
// exchange rate, the data folder, access, and the version with the update
// check. Built from the session on every call, with callbacks that write
// through it. Main thread only.
class PreferencesModel {
public:
    // The exchange rate's field: a number typed in Danish notation.
    static constexpr const char* rateField = "rateField";
    struct RateValue {
        double value = 0;
        // Every change the user types: held in memory at once, written
        // soon after.
        std::function<void(double)> edited;
        // The user left the field: what waits is written now.
        std::function<void()> finished;
    };
    static constexpr double lowestRate = 0.01;
    static constexpr double highestRate = 1000;

    // The spoken languages offered, by their codes ("" lets OpenAI tell).
    struct Language {
        std::string_view title;
        std::string_view code;
    };
    static constexpr Language languages[] = {
        {"Dansk", "da"}, {"English", "en"}, {"Automatisk", ""}};

    PreferencesModel(AppStore& session, Desktop& desktop, AppInfo info);

    SettingsPage page() const;

private:
    AppStore& session_;
    Desktop& desktop_;
    AppInfo info_;
};

} // namespace kavo
