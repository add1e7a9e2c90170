/*
 * Draws a round microphone mark whose halo follows an input level while recording. A timer runs
 * only while the widget is recording and visible; each tick eases the shown level toward the
 * clamped value from level_ and repaints. Stopping recording resets the shown level to zero.
 * Painting uses only the stored level and never calls level_ itself.
 */
#include "app/ui/VoiceOrb.h"

#include "app/ui/BrandPainter.h"
#include "trakko/ui/Symbols.h"

#include <QPainter>
#include <algorithm>

namespace kavo {

namespace {

// About 30 frames a second.
constexpr int frameMilliseconds = 33;
// How much of the way to the input level each frame goes.
constexpr double follow = 0.35;

} // namespace

VoiceOrb::VoiceOrb(std::function<double()> level, QWidget* parent)
    : QWidget(parent)
    , level_(std::move(level)) {
    setAccessibleName(QStringLiteral("kavo flow"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    timer_.setInterval(frameMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
}

void VoiceOrb::setRecording(bool recording) {
    if (recording == recording_) return;
    recording_ = recording;
    // Reset, so the next recording grows from silence and not from the last level.
    if (!recording_) shown_ = 0;
    setAccessibleDescription(recording_ ? QStringLiteral("Mikrofon aktiv") : QString());
    updateTimer();
    update();
}

void VoiceOrb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void VoiceOrb::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

void VoiceOrb::updateTimer() {
    const bool wanted = recording_ && isVisible();
    if (wanted && !timer_.isActive()) timer_.start();
    if (!wanted) timer_.stop();
}

void VoiceOrb::step() {
    // A missing level function counts as silence, and clamping keeps the halo within the widget.
    const double target = std::clamp(level_ ? level_() : 0.0, 0.0, 1.0);
    // Example: with shown at 0 and a level of 1, the frames give 0.35, 0.58 and 0.73, so the halo
    // eases in over a few frames instead of jumping.
    shown_ += (target - shown_) * follow;
    update();
}

void VoiceOrb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double full = std::min(width(), height()) / 2.0;
    const double core = full * 0.62;

    // The halo grows with the level while recording.
    QColor halo = BrandPainter::kavoBlush();
    halo.setAlphaF(recording_ ? 0.55f : 0.35f);
    // While recording, the halo spans from 35% of the gap between core and edge at silence to the
    // full edge at level 1; when idle it sits at 30%. Example: full 40, core 24.8 and level 0.5
    // give 24.8 + 15.2 × 0.675 ≈ 35.06.
    const double haloRadius = core + (full - core) * (recording_ ? 0.35 + 0.65 * shown_ : 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, haloRadius, haloRadius);

    painter.setBrush(recording_ ? BrandPainter::kavoPink() : BrandPainter::kavoInk());
    painter.drawEllipse(centre, core, core);

    const int glyph = static_cast<int>(core);
    const QPixmap microphone = symbolPixmap(QStringLiteral("mic.fill"), QSize(glyph, glyph),
                                            Qt::white, devicePixelRatioF());
    painter.drawPixmap(QPointF(centre.x() - glyph / 2.0, centre.y() - glyph / 2.0), microphone);
}

} // namespace kavo
