#pragma once

#include "trakko/ToastLayout.h"

#include <string>

namespace kavo {

// The window that shows a toast. It never takes the keyboard focus and
// lets clicks through to whatever lies below.
class ToastView {
public:
    virtual ~ToastView() = default;

    // The title's natural width in the toast's label font, in points.
    virtual double labelWidth(const std::string& title) const = 0;
    // Puts a toast built from `layout` on screen, in front of other windows.
    virtual void show(const ToastLayout& layout) = 0;
    // Takes the toast off screen; nothing happens when none is shown.
    virtual void hide() = 0;
};

} // namespace kavo
