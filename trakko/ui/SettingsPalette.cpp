/*
 * Free functions that derive the settings' colours and style sheets from a QPalette. Each colour
 * that depends on the palette has a dark and a light variant, chosen by isDark(). forAppearance()
 * builds a complete palette for a stored appearance name.
 */
#include "trakko/ui/SettingsPalette.h"

namespace kavo::SettingsPalette {

QColor pink() {
    return QColor::fromRgbF(0.72f, 0.16f, 0.38f);
}

bool isDark(const QPalette& palette) {
    // Dark means a window colour with lightness below 0.5, on Qt's 0-to-1 scale.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor secondaryText(const QPalette& palette) {
    return isDark(palette) ? QColor(0xA6, 0xA3, 0xA4) : QColor(0x6E, 0x6A, 0x6C);
}

QColor orange(const QPalette& palette) {
    return isDark(palette) ? QColor(0xF2, 0xA1, 0x4B) : QColor(0xB3, 0x5C, 0x00);
}

QColor red(const QPalette& palette) {
    return isDark(palette) ? QColor(0xFF, 0x7A, 0x70) : QColor(0xC4, 0x25, 0x1A);
}

QColor green() {
    return QColor(0x1E, 0x8E, 0x3E);
}

// These are the same colours forAppearance() gives Base, so a card matches an input field placed
// on it.
QColor card(const QPalette& palette) {
    return isDark(palette) ? QColor(0x2C, 0x29, 0x2B) : QColor(Qt::white);
}

QColor cardEdge(const QPalette& palette) {
    return isDark(palette) ? QColor(0x3E, 0x3A, 0x3C) : QColor(0xEC, 0xE3, 0xE6);
}

QString buttonStyle(const QPalette& palette) {
    const bool dark = isDark(palette);
    // The same fill and edge as the Segments style, so buttons and segments look alike.
    const QColor fill = dark ? QColor(0x3A, 0x36, 0x38) : QColor(Qt::white);
    const QColor pressed = dark ? QColor(0x48, 0x43, 0x46) : QColor(0xF4, 0xEC, 0xEF);
    const QColor edge = dark ? QColor(0x55, 0x50, 0x52) : QColor(0xD6, 0xCE, 0xD1);
    const QColor text = palette.color(QPalette::ButtonText);
    // Disabled text is the button text at 35 % alpha, written as #AARRGGBB so that the alpha
    // survives.
    QColor muted = text;
    muted.setAlphaF(0.35f);
    // Placeholders: %1 fill, %2 text, %3 edge, %4 accent on hover, %5 pressed fill, %6 muted text
    // for disabled buttons.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 6px; padding: 4px 12px; min-height: 16px; }"
                          "QPushButton:hover { border-color: %4; }"
                          "QPushButton:pressed { background: %5; }"
                          "QPushButton:disabled { color: %6; }")
        .arg(fill.name(), text.name(), edge.name(), pink().name(), pressed.name(),
             muted.name(QColor::HexArgb));
}

QString scrollBarStyle(const QPalette& palette) {
    const QColor handle = isDark(palette) ? QColor(0x5A, 0x55, 0x57) : QColor(0xC9, 0xC1, 0xC4);
    // The arrow buttons get zero height and the track around the handle stays transparent, which
    // leaves only the handle in an 8-pixel-wide bar.
    return QStringLiteral(
               "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 2px;"
               " min-height: 24px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
               " { background: none; }")
        .arg(handle.name());
}

QPalette forAppearance(std::string_view appearance, const QPalette& system) {
    // "system" returns the given palette unchanged, with none of the colours below applied.
    if (appearance == "system") return system;
    // A default-constructed palette, so any role not set below keeps Qt's default.
    QPalette palette;
    const bool dark = appearance == "dark";
    const QColor window = dark ? QColor(0x1F, 0x1D, 0x1E) : QColor::fromRgbF(0.985f, 0.965f, 0.97f);
    const QColor base = dark ? QColor(0x2C, 0x29, 0x2B) : QColor(Qt::white);
    const QColor text = dark ? QColor(0xF2, 0xEE, 0xEF) : QColor::fromRgbF(0.12f, 0.135f, 0.13f);
    const QColor button = dark ? QColor(0x3A, 0x36, 0x38) : QColor(0xF4, 0xEE, 0xF0);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, button);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    // Window is already set at this point, so secondaryText() picks the variant that matches
    // `dark`.
    palette.setColor(QPalette::PlaceholderText, secondaryText(palette));
    palette.setColor(QPalette::Highlight, pink());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, dark ? QColor(0x4A, 0x46, 0x48) : QColor(Qt::white));
    palette.setColor(QPalette::Midlight,
                     dark ? QColor(0x44, 0x40, 0x42) : QColor(0xF0, 0xEA, 0xEC));
    palette.setColor(QPalette::Mid, dark ? QColor(0x55, 0x50, 0x52) : QColor(0xD6, 0xCE, 0xD1));
    palette.setColor(QPalette::Dark, dark ? QColor(0x18, 0x16, 0x17) : QColor(0xA9, 0xA1, 0xA4));
    palette.setColor(QPalette::Shadow, Qt::black);
    // Disabled text in these three roles is the normal text at 40 % alpha; the colours set above
    // without a group apply to every group, so all other disabled roles match their active ones.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QColor disabled = text;
        disabled.setAlphaF(0.4f);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    return palette;
}

} // namespace kavo::SettingsPalette
