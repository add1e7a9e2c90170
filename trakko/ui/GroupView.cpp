/*
 * Paints a frameless card: a rounded rectangle in the palette's card and card-edge colours.
 */
#include "trakko/ui/GroupView.h"

#include "trakko/ui/SettingsPalette.h"

#include <QPainter>

namespace kavo {

GroupView::GroupView(QWidget* parent)
    : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

void GroupView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SettingsPalette::cardEdge(palette()), 1));
    painter.setBrush(SettingsPalette::card(palette()));
    // The half-pixel inset puts the one-pixel pen on whole pixels, inside the widget's rectangle.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace kavo
