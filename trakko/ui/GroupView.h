#pragma once

#include <QFrame>

namespace kavo {

// A card of settings rows: a rounded background in the palette's card
// colour with a thin edge, light or dark with the palette.
class GroupView final : public QFrame {
public:
    explicit GroupView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kavo
