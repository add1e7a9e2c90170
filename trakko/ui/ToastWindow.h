#pragma once

#include "trakko/ToastLayout.h"

#include <QFont>
#include <QWidget>

class QLabel;

namespace kavo {

// One toast on screen: a capsule with the app's icon, its name cut at the
// end when it does not fit, and the eye when the toast says whether the
// app was shown or hidden. Built for one layout and thrown away with it.
//
// With a compositing manager the capsule is slightly translucent. Without
// one, translucent pixels come out black, so it is drawn opaque and cut to
// its shape with a mask.
class ToastWindow final : public QWidget {
public:
    ToastWindow(const ToastLayout& layout, bool compositing);

    // The font of the name; its natural width sizes the toast.
    static QFont labelFont();

    QLabel* iconView() const { return icon_; }
    QLabel* label() const { return label_; }
    // Null without a visibility.
    QLabel* eye() const { return eye_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool compositing_;
    QLabel* icon_;
    QLabel* label_;
    QLabel* eye_ = nullptr;
};

} // namespace kavo
