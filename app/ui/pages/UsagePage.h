#pragma once

#include "app/pages/UsageModel.h"
#include "app/ui/DashboardPage.h"

class QLabel;
class QListView;
class QStackedWidget;

namespace kavo {

class CostChartView;
class UsageListModel;
struct PageContext;

// "Forbrug": the month's estimate and reported tokens, the cost of the last
// fourteen days as a chart, every API call in a virtualised list, and what
// the estimates rest on.
class UsagePage final : public DashboardPage {
public:
    UsagePage(const PageContext& context, QWidget* parent);
    ~UsagePage() override;

    void refresh() override;
    void pageShown(Page page) override;

    const UsageModel& model() const { return model_; }
    QListView* list() const { return list_; }
    CostChartView* chart() const { return chart_; }

private:
    void showFigures();

    UsageModel model_;
    UsageListModel* rows_ = nullptr;
    QLabel* estimate_ = nullptr;
    QLabel* estimateNote_ = nullptr;
    QLabel* tokens_ = nullptr;
    QLabel* tokensNote_ = nullptr;
    CostChartView* chart_ = nullptr;
    QStackedWidget* calls_ = nullptr;
    QListView* list_ = nullptr;
    bool shownBefore_ = false;
};

} // namespace kavo
