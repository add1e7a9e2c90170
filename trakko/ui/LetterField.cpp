/*
 * A one-letter line edit that filters each user edit, shows the result and passes it to the bound
 * control's changed callback; show() writes the stored value back unless the user is typing.
 */
#include "trakko/ui/LetterField.h"

#include "platform/linux/qt/QtText.h"
#include "trakko/LetterFilter.h"

#include <QFontDatabase>

namespace kavo {

LetterField::LetterField(QWidget* parent)
    : QLineEdit(parent) {
    setFixedWidth(32);
    setAlignment(Qt::AlignCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    mono.setWeight(QFont::DemiBold);
    setFont(mono);
    setPlaceholderText(QStringLiteral("–"));
    // textEdited comes from the user alone.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string letter = LetterFilter::apply(typed.toStdString());
        const QString shown = qtText(letter);
        // setText() does not emit textEdited, so showing the filtered letter does not re-enter
        // this handler.
        if (text() != shown) setText(shown);
        if (act)
            act([letter](const SettingsControl& control) {
                // A control whose custom value is not a string, or that has no changed callback,
                // gets nothing.
                const auto* value = std::any_cast<CustomValue<std::string>>(&control.custom);
                if (value && value->changed) value->changed(letter);
            });
    });
}

void LetterField::show(const SettingsControl& control) {
    const auto* value = std::any_cast<CustomValue<std::string>>(&control.custom);
    if (!value) return;
    // What the user is typing stays as it is.
    if (hasFocus()) return;
    const QString shown = qtText(value->value);
    if (text() != shown) setText(shown);
}

} // namespace kavo
