#pragma once

#include "trakko/SettingsRow.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace kavo {

// A key pop-up with a one-character field beside it, shown only while
// "Indtast selv…" (the second item) is chosen. Reports the user's choice
// of an item and every edit of the field.
class KeyChoice final : public QWidget {
public:
    KeyChoice(const std::vector<PopupItem>& items, QWidget* parent = nullptr);

    std::function<void(int index)> onChosen;
    std::function<void(const std::string& typed)> onTyped;

    // From code; reports nothing. The field's text stays while it has the
    // focus.
    void show(int selected, bool typing, const std::string& typed);
    void setTexts(const QString& accessibleName, const QString& placeholder,
                  const QString& toolTip);

    QComboBox* popup() const { return popup_; }
    QLineEdit* field() const { return field_; }

private:
    QComboBox* popup_ = nullptr;
    QLineEdit* field_ = nullptr;
};

} // namespace kavo
