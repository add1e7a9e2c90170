#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <string_view>

namespace kavo::SettingsPalette {

// The brand's accent, on switches, selected segments and cards.
QColor pink();
// Secondary text: hints and notes.
QColor secondaryText(const QPalette& palette);
// Warnings that block nothing, and errors; readable on light and dark.
QColor orange(const QPalette& palette);
QColor red(const QPalette& palette);
QColor green();
// The background of a card of rows, and its edge.
QColor card(const QPalette& palette);
QColor cardEdge(const QPalette& palette);

// Style sheets in the colours of `palette`, for the push buttons and the
// thin scroll bar of the settings. Style sheets keep the colours they were
// made with: controls are made anew when the palette changes.
QString buttonStyle(const QPalette& palette);
QString scrollBarStyle(const QPalette& palette);

// The palette of the settings for a stored appearance: "system" keeps
// `system`, "dark" is dark, anything else light.
QPalette forAppearance(std::string_view appearance, const QPalette& system);
// Whether a palette is a dark one.
bool isDark(const QPalette& palette);

} // namespace kavo::SettingsPalette
