#pragma once

#include "app/PageContext.h"
#include "app/pages/PreferencesModel.h"
#include "app/ui/DashboardPage.h"
#include "trakko/ui/SettingsRowRenderer.h"

class QScrollArea;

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
    void rebuild();

    PreferencesModel model_;
    SettingsRowRenderer renderer_;
    QScrollArea* scroll_ = nullptr;
    bool rebuildPosted_ = false;
};

} // namespace kavo
