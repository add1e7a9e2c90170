/*
 * Renders a bundled SVG symbol into a transparent pixmap and then tints every drawn pixel with one
 * colour.
 */
#include "trakko/ui/Symbols.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kavo {

QPixmap symbolPixmap(const QString& name, QSize size, const QColor& color,
                     double devicePixelRatio) {
    QSvgRenderer renderer(QStringLiteral(":/trakko/symbols/%1.svg").arg(name));
    // A missing or unreadable drawing gives a null pixmap.
    if (!renderer.isValid()) return {};
    // The pixmap holds device pixels while painting stays in logical ones: 16×16 at ratio 2 makes
    // a 32×32 pixmap.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The drawings are black; keep their shape and take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    return pixmap;
}

} // namespace kavo
