/*
 * Wraps the gesture settings view in a margin-free dashboard page, built from the session's
 * gesture store, the context's layout and the current app language. refresh and pageShown are
 * passed on to that view.
 */
#include "app/ui/GestureSettingsPage.h"

#include "app/PageContext.h"
#include "dictation/AppStore.h"
#include "trakko/ui/TrakkoSettingsView.h"

#include <QVBoxLayout>

namespace kavo {

GestureSettingsPage::GestureSettingsPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new TrakkoSettingsView(context.session.trakko(), context.layout, AppLanguage::current(),
                                   this);
    layout->addWidget(view_);
}

void GestureSettingsPage::refresh() {
    view_->refresh();
}

void GestureSettingsPage::pageShown(Page page) {
    view_->showSection(sectionOf(page));
}

// Trakko and redarGestures both open section 0, and the other three entries follow in order. Any
// other page gets -1.
int GestureSettingsPage::sectionOf(Page page) {
    switch (page) {
    case Page::trakko:
    case Page::redarGestures:
        return 0;
    case Page::redarShortcuts:
        return 1;
    case Page::redarIgnored:
        return 2;
    case Page::redarGeneral:
        return 3;
    default:
        return -1;
    }
}

} // namespace kavo
