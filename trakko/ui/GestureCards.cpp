#include "trakko/ui/GestureCards.h"

#include "trakko/GestureCardItem.h"
#include "trakko/ui/GestureCard.h"

#include <QHBoxLayout>

namespace kavo {

GestureCards::GestureCards(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addStretch(1);
}

void GestureCards::show(const SettingsControl& control) {
    const auto* value = std::any_cast<CustomValue<std::vector<GestureCardItem>>>(&control.custom);
    if (!value) return;
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    // The number of cards is part of the page's shape: a page with another
    // count is rendered anew, so cards are only ever added here, once.
    while (cards_.size() < value->value.size()) {
        auto* card = new GestureCard(this);
        const int index = static_cast<int>(cards_.size());
        connect(card, &GestureCard::clicked, this, [this, index] {
            if (act)
                act([index](const SettingsControl& c) {
                    if (c.chosen) c.chosen(index);
                });
        });
        layout->insertWidget(index, card);
        cards_.push_back(card);
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        cards_[i]->setVisible(i < value->value.size());
        if (i < value->value.size()) cards_[i]->setItem(value->value[i]);
    }
}

} // namespace kavo
