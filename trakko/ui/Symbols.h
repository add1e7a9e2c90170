#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kavo {

// The small monochrome symbols of the interface, one bundled drawing per
// symbol name ("cursorarrow", "eye.slash", "waveform", "power" ...), drawn in one colour at `size`
// logical pixels for a screen of `devicePixelRatio`. A null pixmap for a
// name that is not bundled.
QPixmap symbolPixmap(const QString& name, QSize size, const QColor& color,
                     double devicePixelRatio = 1.0);

} // namespace kavo
