/*
 * Paints the pointer halo. The constructor picks the mode once from the compositing flag: a
 * translucent window, or one masked to a ring. setColor() stores the colour and repaints, and
 * paintEvent() draws a gradient or a solid ellipse to match.
 */
#include "trakko/ui/GlowWindow.h"

#include "trakko/GlowView.h"
#include "trakko/ui/OverlayWindow.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRegion>

namespace kavo {

namespace {

// GlowView's sizes are truncated to int for the widget and mask geometry.
constexpr int windowSize = static_cast<int>(GlowView::size);
constexpr int haloSize = static_cast<int>(GlowView::haloSize);
constexpr int haloInset = static_cast<int>(GlowView::haloInset);
// The ring drawn without a compositor; its hole leaves the pointer's tip
// (5, 6) from the halo's middle uncovered.
constexpr int ringWidth = 8;

QColor qColor(const GlowColor& color, double alpha) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(alpha));
}

} // namespace

GlowWindow::GlowWindow(bool compositing)
    : compositing_(compositing) {
    makeOverlay(*this);
    setFixedSize(windowSize, windowSize);
    if (compositing_) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        const QRect halo(haloInset, haloInset, haloSize, haloSize);
        // The hole is the halo inset by ringWidth on every side, so a 40-pixel halo leaves a
        // 24-pixel hole.
        const QRect hole = halo.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
        // Only pixels inside the ring belong to the window; the rest show the desktop.
        setMask(QRegion(halo, QRegion::Ellipse).subtracted(QRegion(hole, QRegion::Ellipse)));
    }
}

void GlowWindow::setColor(const GlowColor& color) {
    color_ = color;
    update();
}

void GlowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF halo(haloInset, haloInset, haloSize, haloSize);
    if (compositing_) {
        // Source mode clears the whole window to transparent, so earlier frames do not build up
        // under the new gradient.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QRadialGradient gradient(halo.center(), haloSize / 2.0);
        // Alpha falls from 0.3 × the colour's alpha at the centre, to 0.1 × halfway out, to 0 at
        // the edge. With alpha 1 that is 0.3, 0.1 and 0.
        gradient.setColorAt(0, qColor(color_, 0.3 * color_.alpha));
        gradient.setColorAt(0.5, qColor(color_, 0.1 * color_.alpha));
        gradient.setColorAt(1, qColor(color_, 0));
        painter.setBrush(gradient);
        painter.drawEllipse(halo);
    } else {
        // The whole ellipse is filled, but the mask leaves only the ring visible.
        painter.setBrush(qColor(color_, 1));
        painter.drawEllipse(halo);
    }
}

} // namespace kavo
