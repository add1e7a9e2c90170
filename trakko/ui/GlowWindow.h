#pragma once

#include "trakko/GlowColor.h"

#include <QWidget>

namespace kavo {

// The halo window: 64 × 64 with a round halo of 40 in its middle.
//
// With a compositing manager the halo is a soft radial gradient of the
// colour. Without one, translucent pixels come out black, so the window is
// cut to a ring with a mask and the ring drawn in the plain colour; the
// desktop shows through its middle, where the pointer's tip is.
class GlowWindow final : public QWidget {
public:
    explicit GlowWindow(bool compositing);

    void setColor(const GlowColor& color);
    const GlowColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool compositing_;
    GlowColor color_;
};

} // namespace kavo
