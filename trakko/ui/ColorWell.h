#pragma once

#include "trakko/GlowColor.h"
#include "trakko/ui/SettingsRowRenderer.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QPointer>

namespace kavo {

// A colour swatch; a click opens a colour dialog, and only the colour the
// user settles on (OK) is reported, never the ones passed on the way. As a
// custom control it shows a CustomValue<GlowColor>.
class ColorWell final : public QAbstractButton, public CustomSettingsWidget {
public:
    explicit ColorWell(QWidget* parent = nullptr);

    void show(const SettingsControl& control) override;
    QColor color() const { return color_; }
    // The open dialog, while there is one.
    QColorDialog* dialog() const { return dialog_; }
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    QColor color_;
    QPointer<QColorDialog> dialog_;
};

} // namespace kavo
