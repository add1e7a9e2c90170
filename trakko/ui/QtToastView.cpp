/*
 * Shows toasts as ToastWindows: each show() replaces the previous window, hide() destroys it, and
 * labelWidth() measures titles in the toast's label font.
 */
#include "trakko/ui/QtToastView.h"

#include "trakko/ui/ToastWindow.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace kavo {

QtToastView::QtToastView(bool compositing)
    : compositing_(compositing) {}

QtToastView::~QtToastView() = default;

double QtToastView::labelWidth(const std::string& title) const {
    // Rounded up to a whole number.
    return std::ceil(
        QFontMetricsF(ToastWindow::labelFont()).horizontalAdvance(QString::fromStdString(title)));
}

void QtToastView::show(const ToastLayout& layout) {
    window_ = std::make_unique<ToastWindow>(layout, compositing_);
    window_->show();
    window_->raise();
}

void QtToastView::hide() {
    window_.reset();
}

} // namespace kavo
