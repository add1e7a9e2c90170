/*
 * Draws one gesture card from a GestureCardItem. setItem() stores the item, fixes the widget's
 * size to the item's width and height, sets its accessible name and description, and schedules a
 * repaint. paintEvent() then lays out the frame, symbol tile, on/off dot, title, summary and focus
 * ring at fixed offsets. Clicks come from QAbstractButton.
 */
#include "trakko/ui/GestureCard.h"

#include "platform/linux/qt/QtText.h"
#include "trakko/ui/SettingsPalette.h"
#include "trakko/ui/Symbols.h"

#include <QPainter>

namespace kavo {

GestureCard::GestureCard(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // TabFocus lets the card take focus from the keyboard only, not from a mouse click.
    setFocusPolicy(Qt::TabFocus);
}

void GestureCard::setItem(const GestureCardItem& item) {
    item_ = item;
    // Both the actual size and sizeHint() follow the item, so the parent layout cannot stretch the
    // card.
    setFixedSize(item.width, item.height);
    setAccessibleName(qtText(item.accessibleName));
    setAccessibleDescription(qtText(item.accessibleValue));
    update();
}

QSize GestureCard::sizeHint() const {
    return {item_.width, item_.height};
}

void GestureCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QColor pink = SettingsPalette::pink();
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);

    // The 0.6 opacity for an off card applies to everything drawn after it, until the focus ring
    // sets it back to 1.
    painter.setOpacity(item_.enabled ? 1.0 : 0.6);
    QColor fill = SettingsPalette::card(colors);
    // Only a light palette gets the tinted fill; in a dark palette a selected card is marked by
    // its pink edge alone.
    if (item_.selected && !SettingsPalette::isDark(colors)) fill = QColor(0xFD, 0xEE, 0xF4);
    painter.setPen(item_.selected ? QPen(pink, 2) : QPen(SettingsPalette::cardEdge(colors), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 14, 14);

    // The symbol's tile.
    const QRectF tile(16, 16, 32, 32);
    QColor tileColor = pink;
    // Selection deepens the tile's pink tint from 0.10 to 0.18 alpha.
    tileColor.setAlphaF(item_.selected ? 0.18f : 0.10f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tileColor);
    painter.drawRoundedRect(tile, 10, 10);
    const QPixmap symbol =
        symbolPixmap(qtText(item_.symbol), QSize(18, 18), pink, devicePixelRatioF());
    // The offset of 7 centres the 18-pixel symbol in the 32-pixel tile: (32 − 18) / 2. A null
    // pixmap leaves the tile empty.
    if (!symbol.isNull()) painter.drawPixmap(QPointF(tile.x() + 7, tile.y() + 7), symbol);

    // The on/off dot.
    painter.setBrush(item_.enabled ? SettingsPalette::green() : QColor(0x9A, 0x95, 0x97));
    painter.drawEllipse(QRectF(frame.right() - 20, 20, 7, 7));

    QFont title = font();
    title.setPixelSize(13);
    title.setWeight(QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(colors.color(QPalette::WindowText));
    // The width leaves a 16-pixel left margin and 12 on the right. A 200-wide card has a 198
    // frame, which gives a 170-pixel text box.
    const QRectF titleBox(16, 56, frame.width() - 28, 18);
    // Text too long for the box is cut at the right with an ellipsis, so it never wraps or
    // overflows.
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(title).elidedText(qtText(item_.title), Qt::ElideRight,
                                                    static_cast<int>(titleBox.width())));
    QFont summary = font();
    summary.setPixelSize(11);
    painter.setFont(summary);
    painter.setPen(SettingsPalette::secondaryText(colors));
    const QRectF summaryBox(16, 76, frame.width() - 28, 16);
    painter.drawText(summaryBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(summary).elidedText(qtText(item_.summary), Qt::ElideRight,
                                                      static_cast<int>(summaryBox.width())));
    if (hasFocus()) {
        // The focus ring is drawn at full opacity even on an off card, as a dotted line inset 3
        // pixels.
        painter.setOpacity(1.0);
        painter.setPen(QPen(colors.color(QPalette::Highlight), 1.5, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(3, 3, -3, -3), 11, 11);
    }
}

} // namespace kavo
