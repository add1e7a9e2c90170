/*
 * Paints the brand's icons into square, transparent images with antialiased QPainter calls, and
 * hands out the brand colours the dashboard's widgets share. Both icons go through drawBars, which
 * places three rounded bars by shares of a box, so one set of numbers serves any pixel size.
 * trayIcon draws a blush backing square, the bars in ink whose alpha follows `active`, and, when
 * asked, a green star. appIcon draws a gradient-filled rounded square with a faint white edge and
 * narrower bars laid over the whole image.
 */
#include "app/ui/BrandPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kavo::BrandPainter {

namespace {

// One bar given as shares of the box that drawBars receives, so the same triple draws at any size.
struct Bar {
    double x;      // left edge, share of the width
    double height; // share of the height
};

// Three bars centred vertically on the rectangle's middle.
void drawBars(QPainter& painter, const QRectF& box, double width, double radius,
              const std::array<Bar, 3>& bars, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const Bar& bar : bars) {
        const double h = bar.height * box.height();
        // Each bar's top sits half its height above the box's middle, and x and the width scale
        // with the box's width. Example: for an 18-px box at (3,3), bar {0.43, 0.82} is 14.76
        // high, its left edge is at 3 + 7.74 = 10.74 and its top at 12 − 7.38 = 4.62.
        const QRectF rect(box.left() + bar.x * box.width(), box.center().y() - h / 2,
                          width * box.width(), h);
        // The corner radius is a share of the box's width on both axes, so the corners stay round
        // when the box is not square.
        painter.drawRoundedRect(rect, radius * box.width(), radius * box.width());
    }
}

QImage blank(int size) {
    // Premultiplied ARGB filled with transparent, so whatever the painters leave untouched, such
    // as the corners outside the rounded squares, stays see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QColor kavoPink() {
    return QColor::fromRgbF(0.72f, 0.16f, 0.38f);
}
QColor kavoBlush() {
    return QColor::fromRgbF(0.965f, 0.745f, 0.855f);
}
QColor kavoInk() {
    return QColor::fromRgbF(0.12f, 0.135f, 0.13f);
}
QColor kavoCanvas() {
    return QColor::fromRgbF(0.985f, 0.965f, 0.97f);
}
QColor starGreen() {
    return QColor(0x1e, 0x8e, 0x3e);
}

QImage trayIcon(int size, bool active, bool star) {
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The 18-point image of a 24-point item, on its backing square.
    const double inset = s / 24.0;
    // For size 24 the inset is 1, so the backing square is 22 px at (1,1) with a corner radius of
    // 0.22 × 24 = 5.28.
    const QRectF square(inset, inset, s - 2 * inset, s - 2 * inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kavoBlush());
    painter.drawRoundedRect(square, 0.22 * s, 0.22 * s);
    // The bars' box is 18/24 of the image and centred: at size 24 it is 18 px square at (3,3), and
    // at size 48 it is 36 px at (6,6).
    const double side = s * 18.0 / 24.0;
    const QRectF box((s - side) / 2, (s - side) / 2, side, side);
    QColor ink = kavoInk();
    // The paused state only fades the ink, and the backing square keeps its full blush.
    ink.setAlphaF(active ? 1.0f : 0.4f);
    drawBars(painter, box, 0.14, 0.07, {{{0.16, 0.4}, {0.43, 0.82}, {0.70, 0.4}}}, ink);
    if (star) {
        // A 7-point star whose centre sits 6 points right of and 5 points
        // above the icon's centre.
        const double unit = s / 24.0;
        const QPointF centre(s / 2 + 6 * unit, s / 2 - 5 * unit);
        const std::array<QPointF, 8> points{{{3.5, 7},
                                             {4.4, 4.4},
                                             {7, 3.5},
                                             {4.4, 2.6},
                                             {3.5, 0},
                                             {2.6, 2.6},
                                             {0, 3.5},
                                             {2.6, 4.4}}};
        QPolygonF path;
        for (const QPointF& p : points)
            path << centre + (QPointF(p.x(), 7 - p.y()) - QPointF(3.5, 3.5)) * unit;
        painter.setBrush(starGreen());
        painter.drawPolygon(path);
    }
    return image;
}

QImage appIcon(int size) {
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The square is inset by 4.5 % of the size on each side and is 91 % wide: at 256 px it starts
    // at 11.52 and spans 232.96.
    const QRectF square(0.045 * s, 0.045 * s, s * 0.91, s * 0.91);
    // A linear gradient at -65 degrees through the square's centre.
    const double angle = -65.0 * std::numbers::pi / 180.0;
    const QPointF centre = square.center();
    // The half vector has length s/2. Its y takes the negated sine because Qt's y grows downward.
    // The gradient runs from centre − half (light pink) to centre + half (blush).
    const QPointF half(std::cos(angle) * s / 2, -std::sin(angle) * s / 2);
    QLinearGradient gradient(centre - half, centre + half);
    gradient.setColorAt(0, QColor::fromRgbF(1.0f, 0.85f, 0.91f));
    gradient.setColorAt(1, kavoBlush());
    QColor edge = Qt::white;
    edge.setAlphaF(0.6f);
    // The edge pen is 0.3 % of the size but never thinner than half a pixel: 0.768 at 256 px, 0.5
    // at 36 px.
    painter.setPen(QPen(edge, std::max(0.5, s * 0.003)));
    painter.setBrush(gradient);
    painter.drawRoundedRect(square, 0.285 * square.width(), 0.285 * square.height());
    // These bars are laid out on the whole image, not on the square, so their shares are of the
    // full size.
    drawBars(painter, QRectF(0, 0, s, s), 0.075, 0.038,
             {{{0.335, 0.24}, {0.465, 0.46}, {0.595, 0.24}}}, kavoInk());
    return image;
}

} // namespace kavo::BrandPainter
