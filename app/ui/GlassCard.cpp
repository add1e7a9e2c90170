/*
 * Paints a rounded card filled with its tone, or white when it has none, behind a vertical layout
 * inset by the padding on every side. The palette sets the ink colour for window text and text, so
 * labels added to the card take it on.
 */
#include "app/ui/GlassCard.h"

#include "app/ui/BrandPainter.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kavo {

namespace {

constexpr double cornerRadius = 14.0;

} // namespace

GlassCard::GlassCard(QWidget* parent, int padding)
    : QFrame(parent) {
    // Styled backgrounds are off because paintEvent draws the whole card itself.
    setAttribute(Qt::WA_StyledBackground, false);
    content_ = new QVBoxLayout(this);
    content_->setContentsMargins(padding, padding, padding, padding);
    content_->setSpacing(10);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, BrandPainter::kavoInk());
    colours.setColor(QPalette::Text, BrandPainter::kavoInk());
    setPalette(colours);
}

void GlassCard::setTone(std::optional<QColor> tone) {
    if (tone == tone_) return;
    tone_ = tone;
    update();
}

void GlassCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel edge on pixel centres inside the widget, so it is
    // crisp and not clipped at the borders.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor edge = BrandPainter::kavoInk();
    edge.setAlphaF(0.08f);
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(tone_.value_or(QColor(Qt::white)));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

} // namespace kavo
