/*
 * Paints each history entry as a fixed-height card and handles the mouse on it. All geometry comes
 * from the row's rectangle through cardOf, innerOf and bottomOf. areas() is the one place that
 * sets where the action buttons go; paint, editorEvent, helpEvent and the page's context menu all
 * call it, so drawing, hit testing, tooltips and menu entries agree. Each call reads a fresh
 * HistoryRow from the shared HistoryModel by the index's row. A release on an enabled button is
 * passed to onAction with the entry's id.
 */
#include "app/ui/pages/HistoryDelegate.h"

#include "app/pages/HistoryModel.h"
#include "app/pages/HistoryTexts.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "platform/linux/qt/QtText.h"
#include "trakko/ui/Symbols.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

namespace kavo {

namespace {

// Pixel sizes: the side of a round action button, the space between neighbouring buttons or pills,
// and the height of a badge pill.
constexpr int button = 28;
constexpr int gap = 6;
constexpr int badgeHeight = 22;

QColor green() {
    return QColor(0x1e, 0x8e, 0x3e);
}
QColor orange() {
    return QColor(0xb3, 0x5c, 0x00);
}

// Returns a copy of the colour with the given opacity; the caller's colour is not changed.
QColor faint(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

QFont sized(double points, bool bold = false) {
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Example for a 400×132 row at the origin: the card spans x 2–397, y 4–127; inner spans x 18–381,
// y 16–115; the bottom strip spans y 88–115, 364 pixels wide.
QRect cardOf(const QRect& rowRect) {
    return rowRect.adjusted(2, 4, -2, -4);
}
QRect innerOf(const QRect& rowRect) {
    return cardOf(rowRect).adjusted(16, 12, -16, -12);
}
// The bottom strip is exactly one button high and sits on inner's bottom edge; badges, notes and
// actions all line up on it.
QRect bottomOf(const QRect& rowRect) {
    const QRect inner = innerOf(rowRect);
    return QRect(inner.left(), inner.bottom() - button + 1, inner.width(), button);
}

// At most two lines of `text`, the second cut with an ellipsis when more
// would follow. Line breaks in the text read as blanks.
QStringList twoLines(const QString& text, const QFont& font, int width) {
    // simplified() turns every run of whitespace, line breaks included, into one blank, so the
    // layout sees a single paragraph.
    QTextLayout layout(text.simplified(), font);
    layout.beginLayout();
    QStringList lines;
    const QString& all = layout.text();
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The second line takes all remaining text from its start and elides it to the width, so
        // longer text ends in an ellipsis on that line.
        if (lines.size() == 1) {
            lines << QFontMetrics(font).elidedText(all.mid(line.textStart()), Qt::ElideRight,
                                                   width);
            break;
        }
        // The first line is the layout's own break at the given width, trimmed of the blank the
        // break leaves.
        lines << all.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Symbol names for symbolPixmap. Only play depends on the row: it shows a stop symbol while that
// entry's audio plays.
QString symbolOf(HistoryAction action, const HistoryRow& row) {
    switch (action) {
    case HistoryAction::play:
        return row.audio == HistoryRow::Audio::playing ? QStringLiteral("stop.fill")
                                                       : QStringLiteral("play.fill");
    case HistoryAction::copy:
        return QStringLiteral("doc.on.doc");
    case HistoryAction::retry:
        return QStringLiteral("arrow.clockwise");
    case HistoryAction::copyDirect:
        return QStringLiteral("doc.plaintext");
    case HistoryAction::remove:
        return QStringLiteral("trash");
    }
    return {};
}

// The badge's text picks its colour: the smart and inserted badges each get their own, and any
// other badge gets the secondary caption colour.
QColor badgeText(const std::string& badge) {
    if (badge == HistoryTexts::smartBadge) return BrandPainter::kavoPink();
    if (badge == HistoryTexts::insertedBadge) return green();
    return Caption::secondaryColour();
}

// Background fills that pair with badgeText, chosen by the same comparisons.
QColor badgeFill(const std::string& badge) {
    if (badge == HistoryTexts::smartBadge) return faint(BrandPainter::kavoBlush(), 0.55);
    if (badge == HistoryTexts::insertedBadge) return faint(green(), 0.10);
    return faint(BrandPainter::kavoInk(), 0.06);
}

} // namespace

HistoryDelegate::HistoryDelegate(const HistoryModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model) {}

// Used for tooltips, the context menu entries and the text on the copyDirect pill.
QString HistoryDelegate::name(HistoryAction action, const HistoryRow& row) {
    switch (action) {
    case HistoryAction::play:
        return qtText(row.audioLabel);
    case HistoryAction::copy:
        return qtText(HistoryTexts::copy);
    case HistoryAction::retry:
        return qtText(HistoryTexts::retry);
    case HistoryAction::copyDirect:
        return qtText(HistoryTexts::copyDirect);
    case HistoryAction::remove:
        return qtText(HistoryTexts::remove);
    }
    return {};
}

std::vector<HistoryDelegate::Area> HistoryDelegate::areas(const QRect& rowRect,
                                                          const HistoryRow& row) {
    std::vector<Area> found;
    const QRect bottom = bottomOf(rowRect);
    // Buttons are placed from the right edge leftwards. With the example bottom strip, right
    // starts at 382: remove at x 354, retry at 320, copy at 286 and play at 252.
    int right = bottom.right() + 1;
    auto next = [&](HistoryAction action, bool enabled) {
        right -= button;
        found.push_back({action, QRect(right, bottom.top(), button, button), enabled});
        right -= gap;
    };
    // Remove, retry and copy always get an area, with enabled false when the row does not allow
    // them, so they are drawn dimmed and still catch clicks.
    next(HistoryAction::remove, row.canDelete);
    next(HistoryAction::retry, row.canRetry);
    next(HistoryAction::copy, row.canCopy);
    // Play appears only when the entry has audio.
    if (row.audio != HistoryRow::Audio::none) next(HistoryAction::play, true);
    if (row.canCopyDirect) {
        // A text button after the badges and the note.
        const QFontMetrics small(sized(10));
        // These fonts must match the ones paint uses for the badges and the note, or the pill
        // would be placed away from where it is drawn.
        const QFontMetrics bold(sized(10, true));
        int left = bottom.left();
        for (const std::string& badge : row.badges)
            left += bold.horizontalAdvance(qtText(badge)) + 20 + gap;
        if (row.processingNote) left += small.horizontalAdvance(qtText(*row.processingNote)) + 12;
        const int width = bold.horizontalAdvance(qtText(HistoryTexts::copyDirect)) + 20;
        found.push_back({HistoryAction::copyDirect,
                         QRect(left, bottom.center().y() - badgeHeight / 2, width, badgeHeight),
                         true});
    }
    return found;
}

QSize HistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row has the same height; the width follows the view.
    return QSize(option.rect.width(), rowHeight);
}

void HistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The row is read by value from the model on each paint.
    const HistoryRow row = model_.row(static_cast<std::size_t>(index.row()));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The device pixel ratio keeps the symbol pixmaps sharp on scaled screens.
    const double dpr = painter->device()->devicePixelRatioF();

    // Inset by half a pixel so a 1-pixel pen falls on pixel centres.
    const QRectF card = QRectF(cardOf(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The item with focus gets a thicker pink outline; the others get a faint ink line.
    const bool current = option.state & QStyle::State_HasFocus;
    painter->setPen(
        QPen(current ? faint(BrandPainter::kavoPink(), 0.6) : faint(BrandPainter::kavoInk(), 0.08),
             current ? 1.5 : 1.0));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(card, 12, 12);

    const QRect inner = innerOf(option.rect);

    // When, where, how long.
    const QFont meta = sized(10);
    painter->setFont(meta);
    painter->setPen(Caption::secondaryColour());
    const QDateTime when =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(row.date.unixMilliseconds()));
    // The date is always formatted in Danish, whatever the system locale.
    const QString stamp = QLocale(QLocale::Danish, QLocale::Denmark)
                              .toString(when, QStringLiteral("d. MMM yyyy · HH:mm"));
    const QString measures = qtText(row.duration) + QStringLiteral(" · ") + qtText(row.words);
    const QRect metaLine(inner.left(), inner.top(), inner.width(), 18);
    // Duration and word count are drawn right-aligned first; the time and app text is elided to
    // the width left over, less a 16-pixel space.
    const int measuresWidth = QFontMetrics(meta).horizontalAdvance(measures);
    painter->drawText(metaLine, Qt::AlignRight | Qt::AlignVCenter, measures);
    painter->drawText(
        metaLine.adjusted(0, 0, -measuresWidth - 16, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(meta).elidedText(stamp + QStringLiteral(" · ") + qtText(row.app),
                                      Qt::ElideRight, inner.width() - measuresWidth - 16));

    // The text itself.
    const QFont body = sized(12.5);
    painter->setFont(body);
    painter->setPen(row.failed ? orange() : BrandPainter::kavoInk());
    const int lineHeight = QFontMetrics(body).lineSpacing();
    // The text starts 24 pixels below inner's top, just under the 18-pixel meta line.
    int y = inner.top() + 24;
    // An empty text shows a placeholder instead of a blank card.
    const QString shown = row.text.empty() ? QStringLiteral("(ingen tekst)") : qtText(row.text);
    for (const QString& line : twoLines(shown, body, inner.width())) {
        painter->drawText(QRect(inner.left(), y, inner.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }

    // Badges, the rewrite's failure, then the actions at the right.
    const QRect bottom = bottomOf(option.rect);
    const QFont badgeFont = sized(10, true);
    painter->setFont(badgeFont);
    // x moves past each pill, so the processing note starts where the badges end.
    int x = bottom.left();
    const int badgeTop = bottom.center().y() - badgeHeight / 2;
    for (const std::string& badge : row.badges) {
        const QString text = qtText(badge);
        const QRect pill(x, badgeTop, QFontMetrics(badgeFont).horizontalAdvance(text) + 20,
                         badgeHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(badgeFill(badge));
        painter->drawRoundedRect(QRectF(pill), badgeHeight / 2.0, badgeHeight / 2.0);
        painter->setPen(badgeText(badge));
        painter->drawText(pill, Qt::AlignCenter, text);
        x = pill.right() + 1 + gap;
    }
    if (row.processingNote) {
        const QFont note = sized(10);
        painter->setFont(note);
        painter->setPen(orange());
        const QString text = qtText(*row.processingNote);
        painter->drawText(
            QRect(x, bottom.top(), QFontMetrics(note).horizontalAdvance(text) + 4, bottom.height()),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    // Tracks the left edge of the round buttons only, skipping the copyDirect pill, so the audio
    // label can end just before them.
    int leftmostAction = bottom.right();
    for (const Area& area : areas(option.rect, row)) {
        // copyDirect is drawn as an outlined orange pill with its name, not as a round symbol
        // button.
        if (area.action == HistoryAction::copyDirect) {
            painter->setPen(QPen(faint(orange(), 0.5), 1.0));
            painter->setBrush(Qt::white);
            painter->drawRoundedRect(QRectF(area.rect).adjusted(0.5, 0.5, -0.5, -0.5),
                                     badgeHeight / 2.0, badgeHeight / 2.0);
            painter->setFont(badgeFont);
            painter->setPen(orange());
            painter->drawText(area.rect, Qt::AlignCenter, name(area.action, row));
            continue;
        }
        leftmostAction = std::min(leftmostAction, area.rect.left());
        // Play is solid pink with a white symbol; the others are faint ink, fainter still when
        // disabled.
        const bool primary = area.action == HistoryAction::play;
        painter->setPen(Qt::NoPen);
        painter->setBrush(primary ? BrandPainter::kavoPink()
                                  : faint(BrandPainter::kavoInk(), area.enabled ? 0.06 : 0.03));
        painter->drawEllipse(QRectF(area.rect).adjusted(0.5, 0.5, -0.5, -0.5));
        const QColor ink =
            primary ? QColor(Qt::white) : faint(BrandPainter::kavoInk(), area.enabled ? 0.85 : 0.3);
        const int symbol = primary ? 12 : 14;
        const QPixmap pixmap =
            symbolPixmap(symbolOf(area.action, row), QSize(symbol, symbol), ink, dpr);
        // The symbol is centred in the button, with a 1-pixel nudge down and to the right.
        painter->drawPixmap(QRect(area.rect.center().x() - symbol / 2 + 1,
                                  area.rect.center().y() - symbol / 2 + 1, symbol, symbol),
                            pixmap);
    }
    // Without audio, the row's audio label is drawn right-aligned in the space to the left of the
    // buttons.
    if (row.audio == HistoryRow::Audio::none) {
        const QFont note = sized(10);
        painter->setFont(note);
        painter->setPen(Caption::secondaryColour());
        painter->drawText(QRect(bottom.left(), bottom.top(),
                                leftmostAction - gap - bottom.left() - 4, bottom.height()),
                          Qt::AlignRight | Qt::AlignVCenter, qtText(row.audioLabel));
    }
    // Restores the painter state saved at the start, so pens, fonts and brushes do not carry over
    // to the next item.
    painter->restore();
}

bool HistoryDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the left button acts; other buttons fall through to the view.
    if (mouse->button() != Qt::LeftButton) return false;
    const HistoryRow row = model_.row(static_cast<std::size_t>(index.row()));
    // Any left press, release or double click inside an area is claimed, so the view does not
    // handle it. Only a release on an enabled area calls onAction, so a disabled button swallows
    // clicks without acting.
    for (const Area& area : areas(option.rect, row)) {
        if (!area.rect.contains(mouse->position().toPoint())) continue;
        if (event->type() == QEvent::MouseButtonRelease && area.enabled && onAction)
            onAction(row.id, area.action);
        return true;
    }
    return false;
}

bool HistoryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Help events other than tooltips go to the base class.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const HistoryRow row = model_.row(static_cast<std::size_t>(index.row()));
    for (const Area& area : areas(option.rect, row))
        if (area.rect.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), name(area.action, row), view);
            return true;
        }
    // Outside every area, any tooltip still showing is hidden and the event is claimed, so no
    // other tooltip appears over the card.
    QToolTip::hideText();
    return true;
}

} // namespace kavo
