/*
 * Builds a row of checkable push buttons in a QButtonGroup, exclusive unless `multiple`, where
 * each button's group id equals its index. A segmentEdge property tells the style sheet which
 * corners to round. User clicks reach onClicked through idClicked, while selected(),
 * setSelected(), isOn() and setOn() read and write the checked states directly.
 */
#include "trakko/ui/Segments.h"

#include "trakko/ui/SettingsPalette.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace kavo {

Segments::Segments(const std::vector<QString>& labels, bool multiple, QWidget* parent,
                   int minimumSegmentWidth)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_ = new QButtonGroup(this);
    // In an exclusive group, checking one button unchecks the others.
    group_->setExclusive(!multiple);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels[i], this);
        button->setCheckable(true);
        button->setMinimumSize(minimumSegmentWidth, 28);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        const bool first = i == 0;
        // A single label is both first and last, so it gets "both" and has all four corners
        // rounded.
        const bool last = i + 1 == labels.size();
        button->setProperty("segmentEdge", first && last ? "both"
                                           : first       ? "first"
                                           : last        ? "last"
                                                         : "middle");
        // The id is the index that onClicked reports.
        group_->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    // idClicked comes from the user alone; setChecked() from code is silent.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        if (onClicked) onClicked(index);
    });
    restyle();
}

void Segments::restyle() {
    // Explicit colours: a style sheet's palette() would not follow the
    // palette the settings set for their appearance.
    const QPalette& colors = palette();
    const bool dark = SettingsPalette::isDark(colors);
    // Fills and edges are fixed for dark and for light; only the text colour comes from the
    // palette.
    const QColor fill = dark ? QColor(0x3A, 0x36, 0x38) : QColor(Qt::white);
    const QColor edge = dark ? QColor(0x55, 0x50, 0x52) : QColor(0xD6, 0xCE, 0xD1);
    const QColor text = colors.color(QPalette::ButtonText);
    QColor muted = text;
    muted.setAlphaF(0.35f);
    // Placeholders: %1 accent, %2 fill, %3 text, %4 edge, %5 muted text. First and middle segments
    // drop their right border, so neighbours share one line.
    setStyleSheet(
        QStringLiteral("QPushButton { background: %2; color: %3; border: 1px solid %4;"
                       " padding: 3px 12px; font-size: 12px; }"
                       "QPushButton:checked { background: %1; color: white; border-color: %1; }"
                       "QPushButton:disabled { color: %5; }"
                       "QPushButton:focus { border-color: %1; }"
                       "QPushButton[segmentEdge=\"first\"] { border-top-left-radius: 7px;"
                       " border-bottom-left-radius: 7px; border-right: none; }"
                       "QPushButton[segmentEdge=\"middle\"] { border-right: none; }"
                       "QPushButton[segmentEdge=\"last\"] { border-top-right-radius: 7px;"
                       " border-bottom-right-radius: 7px; }"
                       "QPushButton[segmentEdge=\"both\"] { border-radius: 7px; }")
            .arg(SettingsPalette::pink().name(), fill.name(), text.name(), edge.name(),
                 muted.name(QColor::HexArgb)));
}

// With several segments on, the lowest index wins.
int Segments::selected() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void Segments::setSelected(int index) {
    // An index in range checks that segment; an exclusive group then unchecks the rest, but with
    // `multiple` the others stay as they were.
    if (index >= 0 && index < count()) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // No segment on: an exclusive group keeps one checked unless told.
    const bool exclusive = group_->exclusive();
    // Example: setSelected(-1) on an exclusive row leaves every segment off.
    group_->setExclusive(false);
    for (auto* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(exclusive);
}

bool Segments::isOn(int index) const {
    // at() throws std::out_of_range for an index outside 0..count()-1.
    return buttons_.at(static_cast<std::size_t>(index))->isChecked();
}

void Segments::setOn(int index, bool on) {
    buttons_.at(static_cast<std::size_t>(index))->setChecked(on);
}

} // namespace kavo
