#include "trakko/ui/SettingsScroll.h"

#include "trakko/ui/SettingsRowRenderer.h"

#include <QScrollBar>
#include <QTimer>
#include <utility>

namespace kavo {

SettingsScroll::SettingsScroll(SettingsRowRenderer& renderer, std::function<SettingsPage()> page,
                               QWidget* parent)
    : QScrollArea(parent)
    , renderer_(renderer)
    , page_(std::move(page)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
}

void SettingsScroll::refresh() {
    if (rebuildPosted_) return;
    if (!renderer_.refresh(page_())) scheduleRebuild();
}

void SettingsScroll::scheduleRebuild(bool toTop) {
    toTop_ = toTop_ || toTop;
    if (rebuildPosted_) return;
    rebuildPosted_ = true;
    QTimer::singleShot(0, this, [this] { render(); });
}

void SettingsScroll::render() {
    rebuildPosted_ = false;
    const int scrolled = toTop_ ? 0 : verticalScrollBar()->value();
    toTop_ = false;
    // takeWidget() keeps the old page alive; the renderer lets it go later.
    takeWidget();
    // Made inside the view, so the controls take its palette from the start.
    QWidget* content = renderer_.render(page_(), groupWidth, viewport());
    content->setAutoFillBackground(false);
    content->setContentsMargins(0, 0, 0, 24);
    setWidget(content);
    // The new page's height is known once it is laid out.
    QTimer::singleShot(0, this, [this, scrolled] { verticalScrollBar()->setValue(scrolled); });
    if (afterRebuild) afterRebuild();
}

} // namespace kavo
