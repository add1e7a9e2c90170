#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The common frame and type of the dashboard's voice pages.
namespace kavo::PageFrame {

// Makes `page` a scrolling column on the canvas colour and returns the
// column's layout, for the page's cards top to bottom.
QVBoxLayout* scrollingColumn(QWidget* page);

// A card's title: 13 pt semibold, ink.
QLabel* title(const QString& text, QWidget* parent = nullptr);

// Body text: wrapped plain text in ink.
QLabel* body(const QString& text, QWidget* parent = nullptr);

// Buttons in three weights: the page's main action (pink), an ordinary
// one (white with an edge) and a link (pink text, no frame). The text is
// also the accessible name.
enum class ButtonKind { primary, secondary, link, destructive };
QPushButton* button(const QString& text, ButtonKind kind, QWidget* parent = nullptr);

} // namespace kavo::PageFrame
