#pragma once

#include "dictation/CapsulePanel.h"

#include <QPoint>
#include <QWidget>
#include <optional>

namespace kavo {

class CapsuleButton;

// The recording capsule: a small floating window at the bottom of the
// screen that draws what RecordingOverlay decides. It takes clicks (its two
// buttons, dragging by the background) but never the keyboard focus, so
// typing goes on in the field the user was in.
//
// With a compositing manager it is translucent. Without one, translucent
// pixels come out black, so it is drawn opaque and cut to its rounded shape
// with a mask.
class CapsuleWidget final : public QWidget, public CapsulePanel {
public:
    explicit CapsuleWidget(bool compositing);

    void render(const CapsuleState& state) override;
    void orderFront(Point origin) override;
    void raise() override;
    void orderOut() override;
    bool isVisible() const override;

    const CapsuleState& state() const { return state_; }
    CapsuleButton* leftButton() const { return left_; }
    CapsuleButton* rightButton() const { return right_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintBars(QPainter& painter) const;
    void paintDots(QPainter& painter) const;
    void paintOutcome(QPainter& painter) const;

    const bool compositing_;
    CapsuleState state_;
    CapsuleButton* left_;
    CapsuleButton* right_;
    // Where a drag by the background started, relative to the window.
    std::optional<QPoint> dragOffset_;
};

} // namespace kavo
