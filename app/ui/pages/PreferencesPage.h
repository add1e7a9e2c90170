#pragma once

#include "app/PageContext.h"
#include "app/pages/PreferencesModel.h"
#include "app/ui/DashboardPage.h"
#include "trakko/ui/SettingsRowRenderer.h"
#include "trakko/ui/SettingsScroll.h"

namespace kavo {

// The preferences page: its model's rows drawn by the settings renderer
// in a scrolling column. A change of the session refreshes the controls
// in place; a page of another shape (an update check that became
// available, a permission granted) is drawn anew after the event that
// changed it.
class PreferencesPage final : public DashboardPage {
public:
    PreferencesPage(const PageContext& context, QWidget* parent);

    void refresh() override;

private:
    PreferencesModel model_;
    SettingsRowRenderer renderer_;
    SettingsScroll* scroll_ = nullptr;
};

} // namespace kavo
