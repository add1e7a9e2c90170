#include "app/ui/pages/PreferencesPage.h"

#include "app/ui/RateField.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kavo {

namespace {

constexpr int groupWidth = 560;

} // namespace

PreferencesPage::PreferencesPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , model_(context.session, context.desktop, context.info) {
    renderer_.afterAction = [this] { refresh(); };
    renderer_.addCustom(PreferencesModel::rateField, [](const SettingsControl&, QWidget* parent) {
        return new RateField(parent);
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_);
    rebuild();
}

void PreferencesPage::refresh() {
    if (rebuildPosted_) return;
    if (renderer_.refresh(model_.page())) return;
    rebuildPosted_ = true;
    // Never inside the signal of a control that is about to go.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void PreferencesPage::rebuild() {
    rebuildPosted_ = false;
    const int scrolled = scroll_->verticalScrollBar()->value();
    // takeWidget() keeps the old page alive; the renderer lets it go later.
    scroll_->takeWidget();
    QWidget* content = renderer_.render(model_.page(), groupWidth, nullptr);
    content->setAutoFillBackground(false);
    content->setContentsMargins(0, 0, 0, 24);
    scroll_->setWidget(content);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

} // namespace kavo
