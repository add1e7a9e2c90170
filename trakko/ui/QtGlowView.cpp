/*
 * Owns the glow window, which make() creates once, and a looping opacity animation on it. Colour
 * and position calls made before make() are stored or ignored; show() chooses between breathing
 * and a fixed opacity, and hide() stops the breath.
 */
#include "trakko/ui/QtGlowView.h"

#include "trakko/ui/GlowWindow.h"
#include "trakko/ui/OverlayWindow.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

namespace kavo {

namespace {

// The halo's opacity when it does not breathe, and the two ends of a breath.
constexpr double restingOpacity = 0.7;
constexpr double breathLow = 0.5;
constexpr double breathHigh = 0.85;
// Half of one breath; a full cycle lasts twice this.
constexpr int breathMilliseconds = 250;

} // namespace

QtGlowView::QtGlowView(bool compositing, AppLanguage language)
    : compositing_(compositing)
    , language_(language) {}

QtGlowView::~QtGlowView() = default;

bool QtGlowView::make() {
    if (window_) return true;
    // With no screen nothing is made and false is returned, so a later make() can try again.
    if (!QGuiApplication::primaryScreen()) return false;
    window_ = std::make_unique<GlowWindow>(compositing_);
    window_->setWindowTitle(QString::fromStdString(windowTitle(language_)));
    window_->setColor(color_);
    // In, then out again, for ever.
    breathing_ = new QPropertyAnimation(window_.get(), "windowOpacity", window_.get());
    breathing_->setDuration(2 * breathMilliseconds);
    breathing_->setKeyValueAt(0, breathLow);
    breathing_->setKeyValueAt(0.5, breathHigh);
    breathing_->setKeyValueAt(1, breathLow);
    breathing_->setLoopCount(-1);
    return true;
}

void QtGlowView::setColor(const GlowColor& color) {
    color_ = color;
    if (window_) window_->setColor(color);
}

void QtGlowView::moveTo(Point origin) {
    if (window_) window_->move(overlayPosition({origin, {size, size}}));
}

void QtGlowView::show(bool breathing) {
    if (!window_) return;
    // Without a compositor the window stays fully opaque and never breathes.
    if (compositing_ && breathing) {
        // A breath that is already running is left alone, so repeated shows do not restart it.
        if (breathing_->state() != QAbstractAnimation::Running) breathing_->start();
    } else {
        breathing_->stop();
        window_->setWindowOpacity(compositing_ ? restingOpacity : 1.0);
    }
    window_->show();
    window_->raise();
}

void QtGlowView::hide() {
    if (!window_) return;
    breathing_->stop();
    window_->hide();
}

bool QtGlowView::isBreathing() const {
    return breathing_ && breathing_->state() == QAbstractAnimation::Running;
}

} // namespace kavo
