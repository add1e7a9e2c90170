/*
 * Paints every usage row itself, reading the row from UsageModel by index at paint time, and gives
 * each row the same fixed height. The upper half holds the kind on the left and the cost on the
 * right. The lower half holds the date, model and tokens on the left and the basis on the right.
 * Each left text is elided to leave room for its right text.
 */
#include "app/ui/pages/UsageDelegate.h"

#include "app/pages/UsageModel.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "platform/linux/qt/QtText.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

namespace kavo {

UsageDelegate::UsageDelegate(const UsageModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model) {}

QSize UsageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height is the fixed row height whatever the content, which is what setUniformItemSizes
    // in the usage page relies on.
    return QSize(option.rect.width(), rowHeight);
}

void UsageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const UsageRow row = model_.row(static_cast<std::size_t>(index.row()));
    // Saving and restoring the painter keeps this row's font, pen and antialiasing from carrying
    // over to the next row the view paints.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The inset leaves 52 − 16 = 36 px of height, so each of the two text lines gets 18 px.
    const QRect inner = option.rect.adjusted(4, 8, -4, -8);

    // A hairline between calls.
    if (index.row() > 0) {
        QColor line = BrandPainter::kavoInk();
        line.setAlphaF(0.07f);
        painter->setPen(QPen(line, 1.0));
        painter->drawLine(option.rect.topLeft() + QPoint(4, 0),
                          option.rect.topRight() - QPoint(4, 0));
    }

    QFont main = option.font;
    main.setPointSizeF(11.5);
    main.setWeight(QFont::Medium);
    QFont small = option.font;
    small.setPointSizeF(10);
    const int half = inner.height() / 2;
    const QRect upper(inner.left(), inner.top(), inner.width(), half);
    const QRect lower(inner.left(), inner.top() + half, inner.width(), inner.height() - half);

    painter->setFont(main);
    painter->setPen(BrandPainter::kavoInk());
    const QString cost = qtText(row.cost);
    const int costWidth = QFontMetrics(main).horizontalAdvance(cost);
    painter->drawText(upper, Qt::AlignRight | Qt::AlignVCenter, cost);
    // The kind gets the row's width minus the cost's width and a 16 px gap. With a 400 px row and
    // a 60 px cost, the kind is elided to 324 px, so it never runs under the cost.
    painter->drawText(upper.adjusted(0, 0, -costWidth - 16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(main).elidedText(qtText(row.kind), Qt::ElideRight,
                                                    upper.width() - costWidth - 16));

    painter->setFont(small);
    const QString basis = qtText(row.basis);
    const int basisWidth = QFontMetrics(small).horizontalAdvance(basis);
    painter->setPen(Caption::secondaryColour());
    painter->drawText(lower, Qt::AlignRight | Qt::AlignVCenter, basis);
    const QDateTime when =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(row.date.unixMilliseconds()));
    // The date uses the Danish locale whatever the system locale is, so month names are Danish and
    // times use 24 hours, for example "3. mar. 2025 · 14:05".
    const QString stamp = QLocale(QLocale::Danish, QLocale::Denmark)
                              .toString(when, QStringLiteral("d. MMM yyyy · HH:mm"));
    const QString details = stamp + QStringLiteral(" · ") + qtText(row.model) +
                            QStringLiteral(" · ") + qtText(row.tokens);
    painter->drawText(
        lower.adjusted(0, 0, -basisWidth - 16, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(small).elidedText(details, Qt::ElideRight, lower.width() - basisWidth - 16));
    painter->restore();
}

} // namespace kavo
