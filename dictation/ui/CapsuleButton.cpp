/*
 * Draws a round capsule button showing a microphone, a check or a cross. Qt's button base supplies
 * clicks and the pressed state. Hover tracking and setGlyph only trigger a repaint, and the button
 * refuses focus, so clicking it leaves keyboard focus where it was.
 */
#include "dictation/ui/CapsuleButton.h"

#include <QPainter>
#include <QPainterPath>

namespace kavo {

CapsuleButton::CapsuleButton(bool light, QWidget* parent)
    : QAbstractButton(parent)
    , light_(light) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

void CapsuleButton::setGlyph(Glyph glyph) {
    glyph_ = glyph;
    update();
}

void CapsuleButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CapsuleButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // While pressed, the circle shrinks by 1 px on each side: a 28 x 28 button draws a 26 x 26
    // circle.
    const QRectF circle = QRectF(rect()).adjusted(isDown() ? 1 : 0, isDown() ? 1 : 0,
                                                  isDown() ? -1 : 0, isDown() ? -1 : 0);
    // Light buttons are white and dim to 0.92 grey on hover; dark ones brighten from 0.44 to 0.55.
    const double grey = light_ ? (hovered_ ? 0.92 : 1.0) : (hovered_ ? 0.55 : 0.44);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(grey, grey, grey));
    painter.drawEllipse(circle);

    const QColor ink = light_ ? QColor::fromRgbF(0.1, 0.1, 0.1) : Qt::white;
    const QPointF c = circle.center();
    if (glyph_ == Glyph::microphone) {
        // A capsule-shaped head on a stand, in an 18 x 20 box.
        painter.setBrush(ink);
        // The head is 7 wide and 12 tall, with corners rounded by half its width so both ends are
        // fully round.
        painter.drawRoundedRect(QRectF(c.x() - 3.5, c.y() - 9, 7, 12), 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath cup;
        cup.moveTo(c.x() - 6, c.y() - 2);
        cup.cubicTo(c.x() - 6, c.y() + 5, c.x() + 6, c.y() + 5, c.x() + 6, c.y() - 2);
        painter.drawPath(cup);
        painter.drawLine(QPointF(c.x(), c.y() + 4), QPointF(c.x(), c.y() + 8));
        painter.drawLine(QPointF(c.x() - 3.5, c.y() + 9), QPointF(c.x() + 3.5, c.y() + 9));
        return;
    }
    // Any glyph other than microphone and check draws the cross of two 10 px diagonals.
    painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (glyph_ == Glyph::check) {
        QPainterPath check;
        check.moveTo(c.x() - 6, c.y());
        check.lineTo(c.x() - 2, c.y() + 4);
        check.lineTo(c.x() + 6, c.y() - 5);
        painter.drawPath(check);
    } else {
        painter.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
        painter.drawLine(QPointF(c.x() - 5, c.y() + 5), QPointF(c.x() + 5, c.y() - 5));
    }
}

} // namespace kavo
