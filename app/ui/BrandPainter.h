#pragma once

#include <QColor>
#include <QImage>

namespace kavo::BrandPainter {

// The brand colours (sRGB, opaque).
QColor kavoPink();
QColor kavoBlush();
QColor kavoInk();
QColor kavoCanvas();
// The star's green, readable on kavoBlush.
QColor starGreen();

// The tray icon, `size` pixels square: three rounded bars, bright while
// dictation is on and at 0.4 alpha while it is paused, in kavoInk on a
// small kavoBlush rounded square (plain black bars vanish on dark panels),
// and the four-pointed green star while gestures are on.
QImage trayIcon(int size, bool active, bool star);

// The application icon, `size` pixels square: a rounded square with the
// brand's gradient and a thin white edge, three kavoInk bars in the middle.
// Also what the installed hicolor icons are rendered from.
QImage appIcon(int size);

} // namespace kavo::BrandPainter
