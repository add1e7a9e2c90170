#pragma once

#include "trakko/GestureCardItem.h"

#include <QAbstractButton>

namespace kavo {

// A bare gesture as a card: its symbol in a rounded tile, a dot that is
// green while the gesture is on, its title and what it does; faded while
// off, outlined in pink while selected. A click emits clicked().
class GestureCard final : public QAbstractButton {
public:
    explicit GestureCard(QWidget* parent = nullptr);

    void setItem(const GestureCardItem& item);
    const GestureCardItem& item() const { return item_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GestureCardItem item_;
};

} // namespace kavo
