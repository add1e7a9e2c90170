#pragma once

#include <QAbstractButton>

namespace kavo {

// One of the capsule's two round buttons: a filled circle with a check, a
// cross or a microphone. It never takes the keyboard focus.
class CapsuleButton final : public QAbstractButton {
public:
    enum class Glyph { cross, check, microphone };

    CapsuleButton(bool light, QWidget* parent);

    void setGlyph(Glyph glyph);
    Glyph glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const bool light_;
    Glyph glyph_ = Glyph::cross;
    bool hovered_ = false;
};

} // namespace kavo
