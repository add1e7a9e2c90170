/*
 * Draws a fixed-size keyboard key: a darker rounded shape over the whole widget, then a white face
 * over all but its bottom capDepth pixels, so a thin lower edge shows, with the text centred on
 * the face. setText calls updateGeometry as well as update, because the size hint follows the
 * text's width.
 */
#include "app/ui/KeyCap.h"

#include "app/ui/BrandPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace kavo {

namespace {

constexpr int sidePadding = 12;
constexpr int capHeight = 30;
// The key's lower edge, the part of a key one sees below its top.
constexpr int capDepth = 3;

} // namespace

KeyCap::KeyCap(const QString& text, QWidget* parent)
    : QWidget(parent) {
    QFont keyFont = font();
    keyFont.setPointSizeF(12);
    keyFont.setWeight(QFont::DemiBold);
    setFont(keyFont);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void KeyCap::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize KeyCap::sizeHint() const {
    const int width = QFontMetrics(font()).horizontalAdvance(text_) + 2 * sidePadding;
    // The width never drops below the cap height, so a short title still gives a squarish key: an
    // advance of 4 pixels gives 4 + 24 = 28, raised to 30, and the height is 30 + 3 = 33.
    return {std::max(width, capHeight), capHeight + capDepth};
}

void KeyCap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor edge = BrandPainter::kavoInk();
    edge.setAlphaF(0.18f);
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(QColor(0xec, 0xe6, 0xe8));
    painter.drawRoundedRect(whole, 7, 7);
    const QRectF top = whole.adjusted(0, 0, 0, -capDepth);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(top, 7, 7);
    painter.setPen(BrandPainter::kavoInk());
    painter.drawText(top, Qt::AlignCenter, text_);
}

} // namespace kavo
