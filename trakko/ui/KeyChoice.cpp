/*
 * Builds a combo box from PopupItems plus a narrow line edit, and turns the user's picks and
 * typing into onChosen and onTyped calls. The field shows only while index 1 is chosen; show()
 * pushes state from code with signals blocked, so it never calls back.
 */
#include "trakko/ui/KeyChoice.h"

#include "platform/linux/qt/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kavo {

KeyChoice::KeyChoice(const std::vector<PopupItem>& items, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    popup_ = new QComboBox(this);
    popup_->setMaxVisibleItems(16);
    for (const auto& item : items) {
        // Separators take an index too, so index 1 is the second entry with separators counted.
        if (item.type == PopupItem::Type::separator)
            popup_->insertSeparator(popup_->count());
        else
            popup_->addItem(qtText(item.title), qtText(item.value));
    }
    field_ = new QLineEdit(this);
    field_->setFixedWidth(64);
    field_->setMaxLength(4);
    field_->hide();
    layout->addWidget(popup_);
    layout->addWidget(field_);

    // activated fires only for the user's picks, so setCurrentIndex() in show() never reaches
    // onChosen.
    connect(popup_, &QComboBox::activated, this, [this](int index) {
        const bool typing = index == 1;
        field_->setVisible(typing);
        if (typing) field_->setFocus(Qt::OtherFocusReason);
        if (onChosen) onChosen(index);
    });
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (onTyped) onTyped(typed.toStdString());
    });
}

void KeyChoice::show(int selected, bool typing, const std::string& typed) {
    const QSignalBlocker popupBlocker(popup_);
    const QSignalBlocker fieldBlocker(field_);
    if (popup_->currentIndex() != selected) popup_->setCurrentIndex(selected);
    field_->setVisible(typing);
    // Replacing the text while the user types would move the cursor and drop the edit in progress.
    if (!field_->hasFocus() && field_->text() != qtText(typed)) field_->setText(qtText(typed));
}

void KeyChoice::setTexts(const QString& accessibleName, const QString& placeholder,
                         const QString& toolTip) {
    popup_->setAccessibleName(accessibleName);
    field_->setPlaceholderText(placeholder);
    field_->setToolTip(toolTip);
    field_->setAccessibleName(accessibleName);
}

} // namespace kavo
