/*
 * Draws a checkable button as a rounded track with a white knob, which sits at the right with the
 * track pink when checked.
 */
#include "trakko/ui/Switch.h"

#include "trakko/ui/SettingsPalette.h"

#include <QPainter>

namespace kavo {

Switch::Switch(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
}

QSize Switch::sizeHint() const {
    return {36, 20};
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is inset 1 on every side so the 1.5-wide focus pen is not clipped; at the 36×20
    // hint it is 34×18 with radius 9.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    QColor fill = isChecked() ? SettingsPalette::pink() : QColor(0xc9, 0xc4, 0xc6);
    // Disabled fades only the track to 40%; the knob stays white.
    if (!isEnabled()) fill.setAlphaF(0.4f);
    painter.setPen(hasFocus() ? QPen(palette().color(QPalette::Highlight), 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    // The knob keeps 2 from the track's edges: 14 across on an 18-high track.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace kavo
