#pragma once

#include "core/AppLanguage.h"
#include "trakko/ShortcutEditorModel.h"
#include "trakko/ui/SettingsRowRenderer.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kavo {

class Keyboard;
class KeyChoice;
class ModifierButtons;

// The keys a shortcut action presses: the modifiers, the main key, an
// arrow, the key sent after it, a preview of the shortcut and "Ryd". Every
// change reports the shortcut (none without a main key). As a custom
// control it shows a CustomValue<std::optional<KeyShortcut>>; while the
// focus is inside the editor a stored value never overrides what the user
// has picked.
class ShortcutEditor final : public QWidget, public CustomSettingsWidget {
public:
    ShortcutEditor(const Keyboard& keyboard, AppLanguage language, QWidget* parent = nullptr);

    void show(const SettingsControl& control) override;

    const ShortcutEditorModel& model() const { return model_; }
    ModifierButtons* modifiers() const { return modifiers_; }
    KeyChoice* mainKey() const { return main_; }
    KeyChoice* secondKey() const { return second_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* preview() const { return preview_; }

private:
    void sync();
    void report();

    const Keyboard& keyboard_;
    AppLanguage language_;
    ShortcutEditorModel model_;
    ModifierButtons* modifiers_ = nullptr;
    KeyChoice* main_ = nullptr;
    KeyChoice* second_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* clear_ = nullptr;
};

} // namespace kavo
