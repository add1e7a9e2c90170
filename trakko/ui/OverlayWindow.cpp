/*
 * Turns a widget into a click-through floating overlay, and converts a y-up desktop frame into
 * Qt's y-down window position.
 */
#include "trakko/ui/OverlayWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kavo {

void makeOverlay(QWidget& window) {
    window.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                          Qt::WindowStaysOnTopHint);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_TransparentForMouseEvents);
    window.setFocusPolicy(Qt::NoFocus);
}

QPoint overlayPosition(const Rect& frame) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the frame's own top is used, so y comes out 0.
    const double primaryBottom =
        primary ? primary->geometry().y() + primary->geometry().height() : frame.maxY();
    // Example: a screen bottom of 1080 and a frame maxY of 150 give y 930.
    return {static_cast<int>(std::lround(frame.minX())),
            static_cast<int>(std::lround(primaryBottom - frame.maxY()))};
}

} // namespace kavo
