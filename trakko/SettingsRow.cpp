/*
 * Reduces a settings page's structure to a short string, so a renderer can tell whether it can
 * refresh widgets in place. Each group is hashed with 64-bit FNV-1a into 16 hex digits, and
 * pageShape joins the group digests. findControl searches a page by key. The builders in settings
 * each set kind and key plus only the fields their kind uses; every other field keeps its default.
 */
#include "trakko/SettingsRow.h"

#include <cstdint>
#include <cstdio>

namespace kavo {

namespace {

// FNV-1a over everything that makes a page's shape: cheap even for pages
// with many long pop-ups.
class ShapeHash {
public:
    // A separator byte follows each string, so "ab","c" and "a","bc" hash differently.
    void add(std::string_view text) {
        for (unsigned char c : text)
            mix(c);
        mix(0x1f);
    }
    // Always exactly eight bytes, lowest first; the fixed width means numbers need no separator.
    void add(std::int64_t number) {
        for (int i = 0; i < 8; ++i)
            mix(static_cast<unsigned char>(number >> (8 * i)));
    }
    std::string text() const {
        // Sixteen hex digits plus the terminator; zero padding keeps every digest the same length.
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
        return out;
    }

private:
    // The FNV-1a step: XOR in the byte, then multiply; unsigned arithmetic wraps modulo 2^64.
    void mix(unsigned char c) {
        hash_ ^= c;
        hash_ *= 0x100000001b3ULL;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

} // namespace

// Tag strings mark the level that follows, so a row's fields cannot hash like a control's. Values
// such as on, selected, enabled, visible, texts and custom values are left out, so pages that
// differ only in those share a shape.
std::string groupShape(const SettingsGroup& group) {
    ShapeHash shape;
    shape.add("g");
    shape.add(group.key);
    shape.add(static_cast<std::int64_t>(group.framed));
    shape.add(static_cast<std::int64_t>(group.width));
    for (const auto& row : group.rows) {
        shape.add("r");
        shape.add(row.key);
        // Only whether title and hint are empty counts, since an empty pair switches the row to
        // full-width layout. The bits are no title 4, no hint 2, stacked 1; for example no title,
        // a hint and stacked give 5.
        shape.add(static_cast<std::int64_t>(row.title.empty()) * 4 + (row.hint.empty() ? 2 : 0) +
                  (row.stacked ? 1 : 0));
        for (const auto& control : row.controls) {
            shape.add("c");
            shape.add(control.key);
            shape.add(static_cast<std::int64_t>(control.kind));
            shape.add(control.customKind);
            for (const auto& label : control.labels)
                shape.add(label);
            // Every item's type, title and value count, so any change to a pop-up's list changes
            // the shape.
            for (const auto& item : control.items) {
                shape.add(static_cast<std::int64_t>(item.type));
                shape.add(item.title);
                shape.add(item.value);
            }
        }
    }
    return shape.text();
}

// Because each group digest has the same length, the joined string keeps group boundaries. Two
// groups give 32 characters, and an empty page gives an empty string.
std::string pageShape(const SettingsPage& page) {
    std::string shape;
    for (const auto& group : page.groups)
        shape += groupShape(group);
    return shape;
}

// Returns the first match in group, row, control order. The pointer refers into page and is valid
// only while those vectors are neither changed nor destroyed.
const SettingsControl* findControl(const SettingsPage& page, const std::string& key) {
    for (const auto& group : page.groups)
        for (const auto& row : group.rows)
            for (const auto& control : row.controls)
                if (control.key == key) return &control;
    return nullptr;
}

namespace settings {

// Fields not set here keep their defaults: enabled and visible true, selected -1, tone secondary.
SettingsControl toggle(std::string key, bool on, std::string accessibleName,
                       std::function<void(bool)> toggled) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::toggle;
    control.key = std::move(key);
    control.on = on;
    control.accessibleName = std::move(accessibleName);
    control.toggled = std::move(toggled);
    return control;
}

SettingsControl segments(std::string key, std::vector<std::string> labels, int selected,
                         std::string accessibleName, std::function<void(int)> chosen) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::segments;
    control.key = std::move(key);
    control.labels = std::move(labels);
    control.selected = selected;
    control.accessibleName = std::move(accessibleName);
    control.chosen = std::move(chosen);
    return control;
}

SettingsControl popup(std::string key, std::vector<PopupItem> items, int selected,
                      std::string accessibleName, std::function<void(int)> chosen) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::popup;
    control.key = std::move(key);
    control.items = std::move(items);
    control.selected = selected;
    control.accessibleName = std::move(accessibleName);
    control.chosen = std::move(chosen);
    return control;
}

SettingsControl button(std::string key, std::string title, std::function<void()> pressed,
                       std::string accessibleName) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::button;
    control.key = std::move(key);
    control.text = std::move(title);
    control.accessibleName = std::move(accessibleName);
    control.pressed = std::move(pressed);
    return control;
}

SettingsControl note(std::string key, std::string text, Tone tone) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::note;
    control.key = std::move(key);
    control.text = std::move(text);
    control.tone = tone;
    return control;
}

SettingsRow row(std::string key, std::string title, std::string hint,
                std::vector<SettingsControl> controls) {
    // Aggregate order is key, title, hint, stacked false, visible true, controls.
    return SettingsRow{std::move(key), std::move(title),   std::move(hint), false,
                       true,           std::move(controls)};
}

// A row of text alone, across the group.
SettingsRow noteRow(std::string key, std::string text, Tone tone, bool visible) {
    // key is copied here, not moved, because the row on the next line still needs it.
    SettingsControl control = note(key, std::move(text), tone);
    control.visible = visible;
    SettingsRow line = row(std::move(key), {}, {}, {std::move(control)});
    // Visibility goes on both the control and its row, so a hidden note row hides at either level.
    line.visible = visible;
    return line;
}

} // namespace settings

} // namespace kavo
