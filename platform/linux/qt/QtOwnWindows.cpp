/*
 * Answers questions about the application's top-level windows by scanning Qt's window list on each
 * call, keeping nothing but the recording-panel query. contains() maps the frame of each visible,
 * unminimized window into desktop coordinates before testing the point.
 */
#include "platform/linux/qt/QtOwnWindows.h"

#include "platform/Rect.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace kavo {

namespace {

bool anyVisibleWithModality(Qt::WindowModality modality) {
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows)
        if (window->isVisible() && window->modality() == modality) return true;
    return false;
}

// Qt places windows from the top left of the virtual desktop; desktop space
// runs up from the bottom of the primary screen.
Rect desktopFrame(const QRect& frame, int primaryBottom) {
    // Flips the y axis: with a primary screen 1080 high starting at 0, a frame at y=100 and 200
    // high gives desktop y 1080-100-200=780, the frame's bottom edge.
    return Rect{{static_cast<double>(frame.x()),
                 static_cast<double>(primaryBottom - frame.y() - frame.height())},
                {static_cast<double>(frame.width()), static_cast<double>(frame.height())}};
}

} // namespace

QtOwnWindows::QtOwnWindows(std::function<bool()> recordingPanelVisible)
    : recordingPanelVisible_(std::move(recordingPanelVisible)) {}

bool QtOwnWindows::hasModalWindow() const {
    return anyVisibleWithModality(Qt::ApplicationModal);
}

bool QtOwnWindows::hasSheet() const {
    return anyVisibleWithModality(Qt::WindowModal);
}

bool QtOwnWindows::recordingPanelVisible() const {
    return recordingPanelVisible_ && recordingPanelVisible_();
}

bool QtOwnWindows::contains(Point location) const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen there is no origin for desktop space, so no point counts as ours.
    if (!primary) return false;
    const QRect screen = primary->geometry();
    const int primaryBottom = screen.y() + screen.height();
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (!window->isVisible() || (window->windowStates() & Qt::WindowMinimized)) continue;
        if (desktopFrame(window->frameGeometry(), primaryBottom).contains(location)) return true;
    }
    return false;
}

} // namespace kavo
