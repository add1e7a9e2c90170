#pragma once

#include "core/AppLanguage.h"
#include "core/KeyShortcut.h"
#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"
#include "trakko/SettingsRow.h"

#include <optional>
#include <string>
#include <vector>

namespace kavo {

class Keyboard;

// The shortcut editor without its widgets: the modifiers, the main key and
// the optional key sent after it, each key picked from a pop-up or typed
// as one character. Keeps what the user has picked even while it makes no
// shortcut yet (a character with no key on this layout).
class ShortcutEditorModel {
public:
    enum class Slot { main, second };

    ShortcutEditorModel(const Keyboard& keyboard, AppLanguage language,
                        const std::optional<KeyShortcut>& shortcut);

    // --- what the user does ---
    void setFlags(ModifierFlags flags);
    // An item of the slot's pop-up: its first item (no key), "Indtast
    // selv…" (the typed character) or a listed key. Lines change nothing.
    void choose(Slot slot, int index);
    // What stands in the slot's character field.
    void type(Slot slot, const std::string& text);
    // Back to nothing at all.
    void clear();

    // --- what the editor shows ---
    ModifierFlags flags() const { return flags_; }
    // The main key with the modifiers and the second key; none without a
    // main key.
    std::optional<KeyShortcut> shortcut() const;
    std::vector<PopupItem> items(Slot slot) const;
    int selected(Slot slot) const;
    // The character field is shown only while "Indtast selv…" is chosen.
    bool typing(Slot slot) const;
    const std::string& typed(Slot slot) const;
    std::string preview() const;
    std::string previewAccessibleName() const;
    bool canClear() const;

    // Fixed texts of the editor's parts, in the editor's language.
    std::string keyAccessibleName(Slot slot) const;
    std::string fieldPlaceholder() const;
    std::string fieldToolTip() const;
    std::string clearTitle() const;
    std::string clearAccessibleName() const;

private:
    enum class Choice { first, typed, listed };
    struct Key {
        Choice choice = Choice::first;
        std::optional<KeyCode> keyCode;
        std::string typed;
    };

    Key& key(Slot slot) { return slot == Slot::main ? main_ : second_; }
    const Key& key(Slot slot) const { return slot == Slot::main ? main_ : second_; }
    Key keyFor(std::optional<KeyCode> keyCode) const;

    const Keyboard* keyboard_;
    AppLanguage language_;
    ModifierFlags flags_ = 0;
    Key main_;
    Key second_;
};

} // namespace kavo
