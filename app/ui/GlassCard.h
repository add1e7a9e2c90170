#pragma once

#include <QColor>
#include <QFrame>
#include <optional>

class QVBoxLayout;

namespace kavo {

// A white card with rounded corners and a faint edge, the building block of
// the dashboard's pages. Its content goes into content(), inset by
// `padding` on every side. A tone paints the card in that colour instead of
// white (a soft pink for the cards that ask the user to act).
class GlassCard : public QFrame {
public:
    explicit GlassCard(QWidget* parent = nullptr, int padding = 20);

    QVBoxLayout* content() const { return content_; }

    void setTone(std::optional<QColor> tone);
    std::optional<QColor> tone() const { return tone_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* content_ = nullptr;
    std::optional<QColor> tone_;
};

} // namespace kavo
