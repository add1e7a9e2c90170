#pragma once

#include <QAbstractButton>

namespace kavo {

// An on/off switch: a pill with a knob, pink while on. Checkable; a click
// toggles it and emits clicked(bool), which is what views connect to, so
// setting it from code writes nothing back.
class Switch final : public QAbstractButton {
public:
    explicit Switch(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kavo
