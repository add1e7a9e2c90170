#pragma once

#include "trakko/ToastView.h"

#include <memory>

namespace kavo {

class ToastWindow;

// ToastView with Qt widgets: every show builds a new ToastWindow and drops
// the one before. `compositing`: a compositing manager runs, so the toast
// may be translucent.
class QtToastView final : public ToastView {
public:
    explicit QtToastView(bool compositing);
    ~QtToastView() override;
    QtToastView(const QtToastView&) = delete;
    QtToastView& operator=(const QtToastView&) = delete;

    double labelWidth(const std::string& title) const override;
    void show(const ToastLayout& layout) override;
    void hide() override;

    // The toast on screen; null when none is.
    ToastWindow* window() const { return window_.get(); }

private:
    const bool compositing_;
    std::unique_ptr<ToastWindow> window_;
};

} // namespace kavo
