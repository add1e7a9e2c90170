#pragma once

#include "platform/Rect.h"

#include <QPoint>

class QWidget;

namespace kavo {

// Makes `window` a floating overlay: a borderless tool window above the
// others that the window manager leaves alone (override-redirect, on every
// desktop), that never takes the keyboard focus and that lets the pointer's
// clicks through to the windows below.
void makeOverlay(QWidget& window);

// Where Qt puts the top-left corner of a window whose frame in desktop
// space (origin at the bottom left of the primary screen, y up) is `frame`.
QPoint overlayPosition(const Rect& frame);

} // namespace kavo
