#pragma once

#include "app/pages/CostSeries.h"

#include <QWidget>

namespace kavo {

// The cost of the last fourteen days as bars, drawn with QPainter: a bar
// per day (today last, in pink), the "USD" scale at the left and the days'
// numbers under the "Dag" axis. Without any cost it shows an invitation
// instead of bars.
class CostChartView final : public QWidget {
public:
    explicit CostChartView(QWidget* parent = nullptr);

    void setSeries(CostSeries series);
    const CostSeries& series() const { return series_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CostSeries series_;
};

} // namespace kavo
