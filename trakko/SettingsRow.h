#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace kavo {

// A settings page as data: groups of rows, each row a title, a hint and
// the controls on its right. Models build pages from their stores; one
// renderer turns them into widgets and hands the user's actions back
// through the callbacks. Only the user's own actions call them: setting a
// control from code never does.

// One entry of a pop-up.
struct PopupItem {
    enum class Type {
        item,      // chooseable
        separator, // a line between groups
        prompt,    // shown, chooseable, stands for no choice ("+ Tilføj app…")
        disabled,  // shown greyed, not chooseable
    };
    Type type = Type::item;
    std::string title;
    // What the item stands for (an app id, a key code, a raw value).
    std::string value;

    friend bool operator==(const PopupItem&, const PopupItem&) = default;
};

// How a text-like control reads.
enum class Tone {
    secondary, // 11 pt, secondary colour
    orange,    // a warning that blocks nothing
    red,       // an error
};

// One control of a row.
struct SettingsControl {
    enum class Kind {
        toggle,   // on/off switch: `on`, reports toggled(on)
        segments, // one of `labels`: `selected`, reports chosen(index)
        popup,    // one of `items`: `selected`, reports chosen(item index)
        button,   // push button titled `text`, reports pressed()
        note,     // `text` in `tone`, no action
        custom,   // a widget the caller supplies for `customKind`, fed `custom`
    };

    Kind kind = Kind::note;
    // Stable within a page: the renderer finds the control again by it when
    // it refreshes values in place.
    std::string key;
    std::string accessibleName;
    std::string toolTip;
    bool enabled = true;
    bool visible = true;

    bool on = false;
    std::vector<std::string> labels;
    std::vector<PopupItem> items;
    int selected = -1;
    std::string text;
    Tone tone = Tone::secondary;
    // Fixed width in points; 0 lets the renderer choose.
    int width = 0;

    // For custom controls: which widget, and what it shows (a type agreed
    // between the model and the widget).
    std::string customKind;
    std::any custom;

    std::function<void(bool)> toggled;
    std::function<void(int)> chosen;
    std::function<void()> pressed;
};

// What a custom control shows and how it reports a change, for controls
// whose value is more than an index or an on/off state.
template <class T> struct CustomValue {
    T value{};
    std::function<void(T)> changed;
};

// A line in a group: title and hint on the left, controls on the right.
// A row without title and hint lays its controls out across the full
// width; a `stacked` row puts them under the title.
struct SettingsRow {
    std::string key;
    std::string title;
    std::string hint;
    bool stacked = false;
    bool visible = true;
    std::vector<SettingsControl> controls;
};

// A rounded card of rows with thin lines between them; an unframed group
// is loose text or buttons between the cards.
struct SettingsGroup {
    std::string key;
    bool framed = true;
    std::vector<SettingsRow> rows;
    // Points; 0 takes the page's width, a wider group stands out on both
    // sides alike.
    int width = 0;
};

struct SettingsPage {
    std::vector<SettingsGroup> groups;
};

// What decides whether a page can be refreshed in place: the keys and kinds
// of every group, row and control and the choices of segments and
// pop-ups. Values (on, selected, enabled, visible, the texts of titles,
// hints, buttons and notes, custom values) may differ between two pages
// with the same shape. A short digest, equal for pages of the same shape.
std::string pageShape(const SettingsPage& page);
// The same for one group: a group of the same key and shape can keep its
// widgets when the page around it is drawn anew.
std::string groupShape(const SettingsGroup& group);

// The control with this key, or none.
const SettingsControl* findControl(const SettingsPage& page, const std::string& key);

// Builders of the common controls and rows, for the models that make
// pages.
namespace settings {

SettingsControl toggle(std::string key, bool on, std::string accessibleName,
                       std::function<void(bool)> toggled);
SettingsControl segments(std::string key, std::vector<std::string> labels, int selected,
                         std::string accessibleName, std::function<void(int)> chosen);
SettingsControl popup(std::string key, std::vector<PopupItem> items, int selected,
                      std::string accessibleName, std::function<void(int)> chosen);
SettingsControl button(std::string key, std::string title, std::function<void()> pressed,
                       std::string accessibleName = {});
SettingsControl note(std::string key, std::string text, Tone tone = Tone::secondary);
SettingsRow row(std::string key, std::string title, std::string hint,
                std::vector<SettingsControl> controls);
SettingsRow noteRow(std::string key, std::string text, Tone tone = Tone::secondary,
                    bool visible = true);

template <class T>
SettingsControl custom(std::string key, const char* customKind, T value,
                       std::function<void(T)> changed) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::custom;
    control.key = std::move(key);
    control.customKind = customKind;
    control.custom = CustomValue<T>{std::move(value), std::move(changed)};
    return control;
}

} // namespace settings

} // namespace kavo
