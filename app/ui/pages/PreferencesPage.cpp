/*
 * Shows the PreferencesModel's page through a SettingsScroll that asks the model for the page each
 * time it renders or refreshes. Rate rows get a RateField. Any control's action refreshes the
 * page.
 */
#include "app/ui/pages/PreferencesPage.h"

#include "app/ui/RateField.h"

#include <QVBoxLayout>

namespace kavo {

PreferencesPage::PreferencesPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , model_(context.session, context.desktop, context.info) {
    renderer_.afterAction = [this] { refresh(); };
    renderer_.addCustom(PreferencesModel::rateField, [](const SettingsControl&, QWidget* parent) {
        return new RateField(parent);
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    scroll_ = new SettingsScroll(renderer_, [this] { return model_.page(); }, this);
    column->addWidget(scroll_);
    scroll_->render();
}

void PreferencesPage::refresh() {
    scroll_->refresh();
}

} // namespace kavo
