/*
 * Factory functions that give the dashboard pages a common look. They build a scrolling column on
 * the canvas colour, 13 pt semibold titles, wrapped plain-text body labels and buttons styled by
 * ButtonKind. Each function creates a new widget or layout with the given parent, or with no
 * parent, in which case the layout it is added to reparents it.
 */
#include "app/ui/pages/PageFrame.h"

#include "app/ui/BrandPainter.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavo::PageFrame {

namespace {

// HexRgb gives the "#rrggbb" form that style sheets accept; any alpha in the colour is dropped.
QString hex(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

} // namespace

QVBoxLayout* scrollingColumn(QWidget* page) {
    // Body text at 12 pt; titles and hints set their own sizes.
    QFont bodyFont = page->font();
    // The font is set on the page so every child widget inherits 12 pt unless it sets its own
    // size.
    bodyFont.setPointSizeF(12);
    page->setFont(bodyFont);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the inner column follow the viewport's width. A horizontal scroll
    // bar then shows only when the column's minimum width, for example a ResponsiveRow's widest
    // item, exceeds the viewport.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("pageColumn"));
    // The page, the viewport and the inner widget all fill with the canvas colour, so no default
    // window colour shows around or below the cards.
    for (QWidget* surface :
         {static_cast<QWidget*>(page), static_cast<QWidget*>(scroll->viewport()), inner}) {
        surface->setAutoFillBackground(true);
        QPalette colours = surface->palette();
        colours.setColor(QPalette::Window, BrandPainter::kavoCanvas());
        colours.setColor(QPalette::WindowText, BrandPainter::kavoInk());
        surface->setPalette(colours);
    }
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 8, 12, 16);
    column->setSpacing(16);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    return column;
}

QLabel* title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // PlainText makes text containing "<" or "&" show literally, instead of letting Qt guess rich
    // text from it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(13);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* body(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const QString& text, ButtonKind kind, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The button's visible text doubles as its name for screen readers.
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    // Both colours become hex strings for the %1 and %2 placeholders. Primary uses pink as the
    // background and blush as the focus border. Secondary uses ink as the text and pink as the
    // focus border.
    const QString pink = hex(BrandPainter::kavoPink());
    const QString ink = hex(BrandPainter::kavoInk());
    switch (kind) {
    case ButtonKind::primary:
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { font-size: 12pt; background: %1; color: white; border: none;"
                " border-radius: 8px; padding: 7px 16px; font-weight: 600; }"
                "QPushButton:hover { background: #A0234F; }"
                "QPushButton:focus { border: 2px solid %2; }"
                "QPushButton:disabled { background: #E6C3D1; color: #FFFFFF; }")
                .arg(pink, hex(BrandPainter::kavoBlush())));
        break;
    case ButtonKind::secondary:
        button->setStyleSheet(
            QStringLiteral("QPushButton { font-size: 12pt; background: white; color: %1; border: "
                           "1px solid #DDD4D7;"
                           " border-radius: 8px; padding: 7px 14px; }"
                           "QPushButton:hover { background: #FDF2F6; }"
                           "QPushButton:focus { border: 1px solid %2; }"
                           "QPushButton:disabled { color: #A9A5A6; background: #F7F3F4; }")
                .arg(ink, pink));
        break;
    case ButtonKind::destructive:
        // Destructive buttons use only fixed colours, so this sheet has no placeholders to fill.
        button->setStyleSheet(QStringLiteral(
            "QPushButton { font-size: 12pt; background: white; color: #B3261E; border: 1px solid "
            "#E8C9C6; border-radius: 8px; padding: 7px 14px; }"
            "QPushButton:hover { background: #FCEEEE; }"
            "QPushButton:focus { border: 1px solid #B3261E; }"
            "QPushButton:disabled { color: #C9B9B8; background: #F7F3F4; }"));
        break;
    case ButtonKind::link:
        // A flat link has no frame or fill. On hover and focus it shows only an underline, which
        // is also its only visible focus mark.
        button->setFlat(true);
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { font-size: 12pt; color: %1; border: none; padding: 2px 0px;"
                " text-align: left; font-weight: 600; }"
                "QPushButton:hover { text-decoration: underline; }"
                "QPushButton:focus { text-decoration: underline; }")
                .arg(pink));
        break;
    }
    return button;
}

} // namespace kavo::PageFrame
