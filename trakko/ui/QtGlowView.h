#pragma once

#include "core/AppLanguage.h"
#include "trakko/GlowView.h"

#include <memory>

class QPropertyAnimation;

namespace kavo {

class GlowWindow;

// GlowView with a Qt widget, made once and kept. `compositing`: a
// compositing manager runs, so the halo may be translucent and breathe
// (the window's opacity between 0.5 and 0.85, a quarter second each way);
// without one the ring stands still.
class QtGlowView final : public GlowView {
public:
    explicit QtGlowView(bool compositing, AppLanguage language = AppLanguage::current());
    ~QtGlowView() override;
    QtGlowView(const QtGlowView&) = delete;
    QtGlowView& operator=(const QtGlowView&) = delete;

    bool make() override;
    void setColor(const GlowColor& color) override;
    void moveTo(Point origin) override;
    void show(bool breathing) override;
    void hide() override;

    // Null until made.
    GlowWindow* window() const { return window_.get(); }
    bool isBreathing() const;

private:
    const bool compositing_;
    const AppLanguage language_;
    GlowColor color_;
    std::unique_ptr<GlowWindow> window_;
    QPropertyAnimation* breathing_ = nullptr;
};

} // namespace kavo
