#pragma once

#include "trakko/ui/SettingsRowRenderer.h"

#include <QWidget>
#include <vector>

namespace kavo {

class GestureCard;

// The row of gesture cards. As a custom control it shows a
// CustomValue<std::vector<GestureCardItem>>; a click on a card reports the
// card's index through the control's chosen().
class GestureCards final : public QWidget, public CustomSettingsWidget {
public:
    explicit GestureCards(QWidget* parent = nullptr);

    void show(const SettingsControl& control) override;
    const std::vector<GestureCard*>& cards() const { return cards_; }

private:
    std::vector<GestureCard*> cards_;
};

} // namespace kavo
