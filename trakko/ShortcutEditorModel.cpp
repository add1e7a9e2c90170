/*
 * Keeps the editor state as modifier flags plus two key slots, each either empty, typed as a
 * character or picked from the list. Pop-up indices map to key codes through listedKeys, which
 * repeats the layout items() builds: two fixed items, then for each group a line and its keys. The
 * constructor sorts an existing shortcut's codes into those choices, the user actions change the
 * slots, and shortcut() builds a KeyShortcut only when the main slot holds a code.
 */
#include "trakko/ShortcutEditorModel.h"

#include "trakko/Keyboard.h"

#include <string_view>

namespace kavo {

namespace {

// Items before the key groups: the slot's first item and "Indtast selv…".
constexpr int fixedItems = 2;

// The listed keys as (item index, key code), lines counted.
std::vector<std::pair<int, KeyCode>> listedKeys() {
    // With groups of 16, 20 and 18 keys, lines sit at 2, 19 and 40. The special keys get 3 to 18,
    // the function keys 20 to 39, and the keypad 41 to 58.
    std::vector<std::pair<int, KeyCode>> listed;
    int index = fixedItems;
    for (const auto& group : Keyboard::keyGroups()) {
        ++index; // the line before each group
        for (const auto& key : group)
            listed.emplace_back(index++, key.keyCode);
    }
    return listed;
}

} // namespace

ShortcutEditorModel::ShortcutEditorModel(const Keyboard& keyboard, AppLanguage language,
                                         const std::optional<KeyShortcut>& shortcut)
    : keyboard_(&keyboard)
    , language_(language) {
    if (!shortcut) return;
    // Bits outside Modifier::mask are dropped, here and in setFlags.
    flags_ = shortcut->flags & Modifier::mask;
    main_ = keyFor(shortcut->keyCode);
    second_ = keyFor(shortcut->secondKeyCode);
}

// An empty code leaves the slot at its first choice. A code outside the list becomes a typed key
// whose text is its keyTitle, for example "A", or "Key 10" when the layout names nothing.
ShortcutEditorModel::Key ShortcutEditorModel::keyFor(std::optional<KeyCode> keyCode) const {
    Key key;
    if (!keyCode) return key;
    key.keyCode = keyCode;
    for (const auto& [index, code] : listedKeys())
        if (code == *keyCode) {
            key.choice = Choice::listed;
            return key;
        }
    // A key the pop-up does not list was typed as a character.
    key.choice = Choice::typed;
    key.typed = keyboard_->keyTitle(*keyCode);
    return key;
}

void ShortcutEditorModel::setFlags(ModifierFlags flags) {
    flags_ = flags & Modifier::mask;
}

void ShortcutEditorModel::choose(Slot slot, int index) {
    Key& chosen = key(slot);
    // Index 0 resets the whole slot, discarding any typed text.
    if (index == 0) {
        chosen = Key{};
    } else if (index == 1) {
        // Earlier typed text is kept, so choosing "Enter a key…" again restores it and re-resolves
        // it against the layout.
        chosen.choice = Choice::typed;
        chosen.keyCode =
            chosen.typed.empty() ? std::nullopt : keyboard_->codeForCharacter(chosen.typed);
    } else {
        // Line indices match no entry, so choosing a line leaves the slot unchanged; each listed
        // index occurs once, so at most one entry matches.
        for (const auto& [item, code] : listedKeys())
            if (item == index) {
                chosen.choice = Choice::listed;
                chosen.keyCode = code;
                chosen.typed.clear();
            }
    }
}

void ShortcutEditorModel::type(Slot slot, const std::string& text) {
    Key& typedKey = key(slot);
    typedKey.choice = Choice::typed;
    typedKey.typed = text;
    // Empty text gives no code. A character with no key on this layout also gives none, while the
    // slot stays typed.
    typedKey.keyCode = text.empty() ? std::nullopt : keyboard_->codeForCharacter(text);
}

void ShortcutEditorModel::clear() {
    flags_ = 0;
    main_ = Key{};
    second_ = Key{};
}

std::optional<KeyShortcut> ShortcutEditorModel::shortcut() const {
    if (!main_.keyCode) return std::nullopt;
    // The second slot's code passes through as it is; a second key without a main key yields no
    // shortcut.
    return KeyShortcut(*main_.keyCode, flags_, second_.keyCode);
}

std::vector<PopupItem> ShortcutEditorModel::items(Slot slot) const {
    std::vector<PopupItem> items;
    // Values are empty for the first item, "typed" for the second, and the decimal key code for
    // each listed key.
    items.push_back({PopupItem::Type::item,
                     slot == Slot::main ? language_.pick("Vælg tast…", "Choose key…")
                                        : language_.pick("Ingen ekstra", "No extra key"),
                     {}});
    items.push_back(
        {PopupItem::Type::item, language_.pick("Indtast selv…", "Enter a key…"), "typed"});
    for (const auto& group : Keyboard::keyGroups()) {
        items.push_back({PopupItem::Type::separator, {}, {}});
        for (const auto& key : group)
            items.push_back({PopupItem::Type::item, key.title, std::to_string(key.keyCode)});
    }
    return items;
}

int ShortcutEditorModel::selected(Slot slot) const {
    const Key& shown = key(slot);
    switch (shown.choice) {
    case Choice::first:
        return 0;
    case Choice::typed:
        return 1;
    case Choice::listed:
        // A listed choice whose code is no longer listed falls back to item 0.
        for (const auto& [index, code] : listedKeys())
            if (shown.keyCode && code == *shown.keyCode) return index;
        return 0;
    }
    return 0;
}

bool ShortcutEditorModel::typing(Slot slot) const {
    return key(slot).choice == Choice::typed;
}

const std::string& ShortcutEditorModel::typed(Slot slot) const {
    return key(slot).typed;
}

std::string ShortcutEditorModel::preview() const {
    if (auto current = shortcut()) return keyboard_->title(*current);
    // Something was picked but gives no code, such as a typed character with no key on this
    // layout.
    if (main_.choice != Choice::first || second_.choice != Choice::first)
        return language_.pick("Indtast ét tegn fra dit tastatur",
                              "Enter one character from your keyboard");
    return language_.pick("Ingen genvej", "No shortcut");
}

std::string ShortcutEditorModel::previewAccessibleName() const {
    return language_.pick("Valgt genvej: ", "Selected shortcut: ") + preview();
}

bool ShortcutEditorModel::canClear() const {
    // Any code in either slot or any modifier makes clearing worthwhile.
    return main_.keyCode || second_.keyCode || flags_ != 0;
}

std::string ShortcutEditorModel::keyAccessibleName(Slot slot) const {
    return slot == Slot::main ? language_.pick("Tast i genvej", "Shortcut key")
                              : language_.pick("Tast efter genvejen", "Key after the shortcut");
}

std::string ShortcutEditorModel::fieldPlaceholder() const {
    return language_.pick("Ét tegn", "One character");
}

std::string ShortcutEditorModel::fieldToolTip() const {
    return language_.pick("Indtast bogstav eller tegn", "Enter a letter or character");
}

std::string ShortcutEditorModel::clearTitle() const {
    return language_.pick("Ryd", "Clear");
}

std::string ShortcutEditorModel::clearAccessibleName() const {
    return language_.pick("Ryd genvej", "Clear shortcut");
}

} // namespace kavo
