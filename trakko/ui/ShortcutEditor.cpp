/*
 * Builds the key-shortcut editor used as a custom settings control: modifier buttons, a main key,
 * an arrow, a second key, a preview and a clear button, all reading from one ShortcutEditorModel.
 * Each user change goes into the model first; report() then redraws every widget from the model
 * and hands the model's shortcut to the control's changed callback through act. show() takes the
 * stored value from the renderer and replaces the model only while the user is not editing here,
 * then redraws.
 */
#include "trakko/ui/ShortcutEditor.h"

#include "platform/linux/qt/QtText.h"
#include "service/PlatformWording.h"
#include "trakko/ui/KeyChoice.h"
#include "trakko/ui/ModifierButtons.h"
#include "trakko/ui/SettingsPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kavo {

using Slot = ShortcutEditorModel::Slot;

ShortcutEditor::ShortcutEditor(const Keyboard& keyboard, AppLanguage language, QWidget* parent)
    : QWidget(parent)
    , keyboard_(keyboard)
    , language_(language)
    , model_(keyboard, language, std::nullopt) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* keys = new QHBoxLayout;
    keys->setSpacing(8);
    modifiers_ = new ModifierButtons(this);
    modifiers_->setAccessibleName(qtText(language.pick("Modifier-taster", "Modifier keys")));
    modifiers_->setToolTip(qtText(language.pick(PlatformWording::modifierButtonsToolTip,
                                                PlatformWording::modifierButtonsToolTipEnglish)));
    main_ = new KeyChoice(model_.items(Slot::main), this);
    second_ = new KeyChoice(model_.items(Slot::second), this);
    // Both key choices share the placeholder and tooltip; only the accessible name depends on the
    // slot.
    for (auto [choice, slot] : {std::pair{main_, Slot::main}, std::pair{second_, Slot::second}})
        choice->setTexts(qtText(model_.keyAccessibleName(slot)), qtText(model_.fieldPlaceholder()),
                         qtText(model_.fieldToolTip()));
    auto* arrow = new QLabel(QStringLiteral("→"), this);
    keys->addWidget(modifiers_);
    keys->addWidget(main_);
    keys->addWidget(arrow);
    keys->addWidget(second_);
    keys->addStretch(1);
    layout->addLayout(keys);

    auto* result = new QHBoxLayout;
    preview_ = new QLabel(this);
    preview_->setTextFormat(Qt::PlainText);
    QFont bold = preview_->font();
    bold.setPixelSize(12);
    bold.setWeight(QFont::DemiBold);
    preview_->setFont(bold);
    clear_ = new QPushButton(qtText(model_.clearTitle()), this);
    clear_->setAccessibleName(qtText(model_.clearAccessibleName()));
    clear_->setStyleSheet(SettingsPalette::buttonStyle(palette()));
    result->addWidget(preview_, 1);
    result->addWidget(clear_);
    layout->addLayout(result);

    // Every handler writes the user's input into model_ before report(), so the widgets and the
    // reported shortcut always come from the model, never from a widget's own state.
    modifiers_->onChanged = [this](ModifierFlags flags) {
        model_.setFlags(flags);
        report();
    };
    main_->onChosen = [this](int index) {
        model_.choose(Slot::main, index);
        report();
    };
    main_->onTyped = [this](const std::string& typed) {
        model_.type(Slot::main, typed);
        report();
    };
    second_->onChosen = [this](int index) {
        model_.choose(Slot::second, index);
        report();
    };
    second_->onTyped = [this](const std::string& typed) {
        model_.type(Slot::second, typed);
        report();
    };
    connect(clear_, &QPushButton::clicked, this, [this] {
        model_.clear();
        report();
    });
    // The model starts with no shortcut, so the editor is empty until show() brings the stored
    // value.
    sync();
}

void ShortcutEditor::show(const SettingsControl& control) {
    const auto* value = std::any_cast<CustomValue<std::optional<KeyShortcut>>>(&control.custom);
    // A control whose custom value holds another type leaves the editor as it is.
    if (!value) return;
    const QWidget* focus = QWidget::focusWidget();
    // Focus on any child means the user is mid-edit; rebuilding the model then would throw away a
    // half-typed key.
    const bool editing = focus && isAncestorOf(focus);
    // Comparing first keeps the model's typing state when a refresh carries the same shortcut
    // back.
    if (!editing && model_.shortcut() != value->value)
        model_ = ShortcutEditorModel(keyboard_, language_, value->value);
    sync();
}

void ShortcutEditor::sync() {
    // The modifier buttons' signals are blocked while their flags are set from the model, so this
    // update is not taken as a user change.
    const QSignalBlocker blocker(modifiers_);
    modifiers_->setFlags(model_.flags());
    main_->show(model_.selected(Slot::main), model_.typing(Slot::main), model_.typed(Slot::main));
    second_->show(model_.selected(Slot::second), model_.typing(Slot::second),
                  model_.typed(Slot::second));
    preview_->setText(qtText(model_.preview()));
    preview_->setAccessibleName(qtText(model_.previewAccessibleName()));
    clear_->setEnabled(model_.canClear());
}

void ShortcutEditor::report() {
    sync();
    // The shortcut is copied into the action, so the callback receives the value as it stood when
    // reported.
    const auto shortcut = model_.shortcut();
    // Without act, for example before the renderer sets it, a change stays in the editor and
    // reaches no callback.
    if (act)
        act([shortcut](const SettingsControl& control) {
            const auto* value =
                std::any_cast<CustomValue<std::optional<KeyShortcut>>>(&control.custom);
            // A control with another value type or no changed callback ignores the report.
            if (value && value->changed) value->changed(shortcut);
        });
}

} // namespace kavo
