/*
 * Draws a day-by-day cost series as a bar chart and keeps its accessible description in step with
 * the data. setSeries stores a new series, rewrites the description a screen reader speaks and
 * schedules a repaint. paintEvent then lays out a plot area from the font's metrics and draws the
 * axis titles, a three-line grid with its scale labels, a day number under each slot and a bar for
 * each positive finite amount. An empty series keeps the grid and the day numbers but shows the
 * invitation text instead of bars.
 */
#include "app/ui/CostChartView.h"

#include "app/pages/UsageRows.h"
#include "app/pages/UsageTexts.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "platform/linux/qt/QtText.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>

namespace kavo {

namespace {

QColor faint(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Scale labels: as few digits as the top needs ("0.005", "0.01", "2").
QString scaleLabel(double value, double top) {
    // Decimals grow as the top shrinks, clamped to 0..6. Top 50 gives ceil(−1.7) + 1 = 0 decimals
    // ("50", "25"); top 0.3 gives ceil(0.52) + 1 = 2 ("0.30", "0.15").
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(top))) + 1, 0, 6);
    return QString::number(value, 'f', decimals);
}

} // namespace

CostChartView::CostChartView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(qtText(UsageTexts::chartTitle));
    // Fixed vertically, so the height is the hint's 172 px and only the width follows the layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CostChartView::sizeHint() const {
    return QSize(560, 172);
}
QSize CostChartView::minimumSizeHint() const {
    return QSize(320, 172);
}

void CostChartView::setSeries(CostSeries series) {
    // A series with the same days and the same top leaves the description and the picture as they
    // are, which spares a repaint.
    if (series.days == series_.days && series.top == series_.top) return;
    series_ = std::move(series);
    QStringList spoken;
    if (series_.empty) {
        setAccessibleDescription(qtText(UsageTexts::chartEmpty));
    } else {
        for (const CostChart::Day& day : series_.days)
            spoken << QString::fromStdString(UsageRows::dollars(day.amount));
        setAccessibleDescription(spoken.join(QStringLiteral(", ")));
    }
    update();
}

void CostChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPointSizeF(9.5);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    const QColor secondary = Caption::secondaryColour();

    const QString top =
        series_.empty ? QStringLiteral("0.01") : scaleLabel(series_.top, series_.top);
    // The scale column is as wide as the top's label plus 10 px. With no data, the width of "0.01"
    // is used.
    const int scaleWidth = metrics.horizontalAdvance(top) + 10;
    // Each text row takes the font height plus 4 px. The plot starts 6 px under the title row and
    // leaves two such rows below it, one for the day numbers and one for the "Dag" title.
    const int axisTitleHeight = metrics.height() + 4;
    // Plot area: room for the "USD" title above, the scale at the left, the
    // day numbers and the "Dag" title below.
    const QRect plot(scaleWidth, axisTitleHeight + 6, width() - scaleWidth - 4,
                     height() - axisTitleHeight - 6 - 2 * (metrics.height() + 4));

    painter.setPen(secondary);
    painter.drawText(QRect(0, 0, width(), axisTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     qtText(UsageTexts::chartAmountAxis));
    painter.drawText(
        QRect(plot.left(), height() - metrics.height() - 2, plot.width(), metrics.height() + 2),
        Qt::AlignHCenter | Qt::AlignVCenter, qtText(UsageTexts::chartDayAxis));

    // Grid: the bottom, the middle and the top of the scale.
    for (int step = 0; step <= 2; ++step) {
        // Steps 0, 1 and 2 put lines at the plot's bottom, middle and top. The bottom line is
        // drawn stronger, at 0.25 alpha against 0.08.
        const double y = plot.bottom() - plot.height() * step / 2.0;
        painter.setPen(QPen(faint(BrandPainter::kavoInk(), step == 0 ? 0.25 : 0.08), 1.0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // With no data, only the "0" at the bottom gets a label.
        if (series_.empty && step != 0) continue;
        const double value = series_.top * step / 2.0;
        painter.setPen(secondary);
        painter.drawText(
            QRect(0, static_cast<int>(y) - metrics.height() / 2, scaleWidth - 6, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter,
            step == 0 ? QStringLiteral("0") : scaleLabel(value, series_.top));
    }

    const int count = static_cast<int>(series_.days.size());
    if (count > 0) {
        // Each day gets an equal slot, and its bar fills 56 % of the slot but is never narrower
        // than 4 px. Example: a 520-px plot with 14 days has 37.1-px slots and 20.8-px bars.
        const double slot = plot.width() / static_cast<double>(count);
        const double barWidth = std::max(4.0, slot * 0.56);
        for (int i = 0; i < count; ++i) {
            const CostChart::Day& day = series_.days[static_cast<std::size_t>(i)];
            const double centre = plot.left() + slot * (i + 0.5);
            // The day number comes from the day's start, turned into a local QDateTime.
            const QDateTime start =
                QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(day.date.unixMilliseconds()));
            // The last entry counts as today, and both its number and its bar are drawn in full
            // pink.
            const bool today = i == count - 1;
            painter.setPen(today ? BrandPainter::kavoPink() : secondary);
            painter.drawText(QRectF(centre - slot / 2, plot.bottom() + 4, slot, metrics.height()),
                             Qt::AlignCenter, QString::number(start.date().day()));
            // Zero, negative, NaN or infinite amounts draw no bar, but their day number has
            // already been drawn.
            if (series_.empty || !std::isfinite(day.amount) || day.amount <= 0) continue;
            // The share is capped at 1, so an amount above the top stops at the plot's top. Bars
            // are at least 2 px tall so a tiny cost stays visible. Example: with top 0.3, an
            // amount of 0.15 in a 100-px plot gives a 50-px bar.
            const double share = std::min(day.amount / series_.top, 1.0);
            const double barHeight = std::max(2.0, plot.height() * share);
            painter.setPen(Qt::NoPen);
            painter.setBrush(today ? BrandPainter::kavoPink()
                                   : faint(BrandPainter::kavoPink(), 0.45));
            painter.drawRoundedRect(
                QRectF(centre - barWidth / 2, plot.bottom() - barHeight, barWidth, barHeight), 3,
                3);
        }
    }

    if (series_.empty) {
        QFont invitation = font();
        invitation.setPointSizeF(11);
        painter.setFont(invitation);
        painter.setPen(secondary);
        // The invitation is centred in the plot with its bottom fifth left out, so it sits
        // slightly above the plot's centre.
        painter.drawText(plot.adjusted(0, 0, 0, -plot.height() / 5), Qt::AlignCenter,
                         qtText(UsageTexts::chartEmpty));
    }
}

} // namespace kavo
