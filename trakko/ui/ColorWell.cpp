/*
 * A swatch button that paints the current glow colour and opens at most one colour dialog per
 * click. show() copies the colour from a settings control. An accepted colour goes back out
 * through act to the control's changed callback.
 */
#include "trakko/ui/ColorWell.h"

#include "trakko/ui/SettingsPalette.h"

#include <QColorDialog>
#include <QPainter>

namespace kavo {

ColorWell::ColorWell(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(44, 24);
    connect(this, &QAbstractButton::clicked, this, [this] { choose(); });
}

void ColorWell::show(const SettingsControl& control) {
    // A control carrying any other custom type leaves the swatch unchanged.
    const auto* value = std::any_cast<CustomValue<GlowColor>>(&control.custom);
    if (!value) return;
    // Only red, green and blue are used, so the swatch is always opaque.
    color_ = QColor::fromRgbF(static_cast<float>(value->value.red),
                              static_cast<float>(value->value.green),
                              static_cast<float>(value->value.blue));
    update();
}

void ColorWell::choose() {
    // dialog_ becomes null once WA_DeleteOnClose deletes the dialog. Until then, a click raises
    // the open dialog instead of opening another.
    if (dialog_) {
        dialog_->raise();
        return;
    }
    auto* dialog = new QColorDialog(color_, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(accessibleName());
    dialog_ = dialog;
    // colorSelected comes once, when the user accepts; currentColorChanged
    // (every step of a drag) is left alone.
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        // Alpha is fixed at 1.0, since the stored colour keeps none.
        const GlowColor color{chosen.redF(), chosen.greenF(), chosen.blueF(), 1.0};
        if (act)
            act([color](const SettingsControl& control) {
                const auto* value = std::any_cast<CustomValue<GlowColor>>(&control.custom);
                if (value && value->changed) value->changed(color);
            });
    });
    // open() returns at once, and the dialog reports later through colorSelected.
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it draws crisp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(frame, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(frame.adjusted(4, 4, -4, -4), 3, 3);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 6, 6);
    }
}

} // namespace kavo
