/*
 * Builds the usage page from a UsageModel over the session's store. It has two figure cards, a
 * cost chart and a list of calls in a vertically scrolling column. showFigures copies the summary,
 * the chart series and the empty state into the widgets. refresh lets the model refresh first and
 * resets the list only when the model reports a change. pageShown recounts before showing, except
 * on the page's first show.
 */
#include "app/ui/pages/UsagePage.h"

#include "app/PageContext.h"
#include "app/pages/UsageTexts.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "app/ui/CostChartView.h"
#include "app/ui/GlassCard.h"
#include "app/ui/pages/UsageDelegate.h"
#include "app/ui/pages/UsageListModel.h"
#include "dictation/AppStore.h"
#include "platform/linux/qt/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kavo {

namespace {

// Same look as PageFrame::title, but without word wrap.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(13);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// The figures are selectable, so a value can be copied out.
QLabel* figure(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(22);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void onCanvas(QWidget* surface) {
    surface->setAutoFillBackground(true);
    QPalette colours = surface->palette();
    colours.setColor(QPalette::Window, BrandPainter::kavoCanvas());
    colours.setColor(QPalette::WindowText, BrandPainter::kavoInk());
    surface->setPalette(colours);
}

// Converts and compares first, so an unchanged label is left alone.
void setIfChanged(QLabel* label, const std::string& text) {
    const QString value = qtText(text);
    if (label->text() != value) label->setText(value);
}

} // namespace

UsagePage::UsagePage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , model_(context.session.store()) {
    setObjectName(QStringLiteral("usagePage"));
    // On a short window the page scrolls; on a tall one the calls' list
    // takes the height that is left.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With the horizontal bar off, the content is squeezed to the viewport's width instead of
    // scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    for (QWidget* surface : {static_cast<QWidget*>(this), scroll->viewport(), inner})
        onCanvas(surface);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 8, 12, 4);
    column->setSpacing(12);
    scroll->setWidget(inner);
    outer->addWidget(scroll);

    // The month's two figures side by side.
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    auto* estimateCard = new GlassCard(inner, 16);
    estimateCard->content()->setSpacing(4);
    estimateCard->content()->addWidget(heading(qtText(UsageTexts::monthEstimate), estimateCard));
    estimate_ = figure(estimateCard);
    estimate_->setObjectName(QStringLiteral("monthEstimate"));
    estimate_->setAccessibleName(qtText(UsageTexts::monthEstimate));
    estimateCard->content()->addWidget(estimate_);
    estimateNote_ = new Caption(QString(), estimateCard);
    estimateCard->content()->addWidget(estimateNote_);
    figures->addWidget(estimateCard, 1);

    auto* tokensCard = new GlassCard(inner, 16);
    tokensCard->content()->setSpacing(4);
    tokensCard->content()->addWidget(heading(qtText(UsageTexts::reported), tokensCard));
    tokens_ = figure(tokensCard);
    tokens_->setObjectName(QStringLiteral("reportedTokens"));
    tokens_->setAccessibleName(qtText(UsageTexts::reported));
    tokensCard->content()->addWidget(tokens_);
    tokensNote_ = new Caption(QString(), tokensCard);
    tokensCard->content()->addWidget(tokensNote_);
    figures->addWidget(tokensCard, 1);
    column->addLayout(figures);

    auto* chartCard = new GlassCard(inner, 16);
    chartCard->content()->addWidget(heading(qtText(UsageTexts::chartTitle), chartCard));
    chart_ = new CostChartView(chartCard);
    chart_->setObjectName(QStringLiteral("costChart"));
    chartCard->content()->addWidget(chart_);
    column->addWidget(chartCard);

    auto* callsCard = new GlassCard(inner, 16);
    callsCard->content()->setSpacing(6);
    callsCard->content()->addWidget(heading(qtText(UsageTexts::callsTitle), callsCard));
    calls_ = new QStackedWidget(callsCard);
    // At least three rows tall, 156 px, so the list keeps some height on a short window. On a tall
    // one the stretch factors below give it the height that is left.
    calls_->setMinimumHeight(3 * UsageDelegate::rowHeight);
    // The list model is parented to the page rather than to the list, which is why the destructor
    // detaches it.
    rows_ = new UsageListModel(model_, this);
    list_ = new QListView(calls_);
    list_->setObjectName(QStringLiteral("usageList"));
    list_->setAccessibleName(qtText(UsageTexts::callsTitle));
    list_->setModel(rows_);
    list_->setItemDelegate(new UsageDelegate(model_, list_));
    // Uniform sizes let the view take every row's height from one sizeHint, which matches the
    // delegate's fixed height.
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    calls_->addWidget(list_);
    // Page 1 of the stack; showFigures switches to it when the model reports an empty state.
    auto* none = new Caption(qtText(UsageTexts::noCalls), calls_);
    none->setObjectName(QStringLiteral("noCalls"));
    none->setAlignment(Qt::AlignCenter);
    calls_->addWidget(none);
    callsCard->content()->addWidget(calls_, 1);
    column->addWidget(callsCard, 1);

    auto* disclaimer = new Caption(qtText(UsageTexts::disclaimer), inner);
    disclaimer->setObjectName(QStringLiteral("usageDisclaimer"));
    column->addWidget(disclaimer);

    showFigures();
}

UsagePage::~UsagePage() {
    // model_ is a member and is destroyed before the QWidget base deletes the child widgets.
    // Detaching here keeps the list from asking rows_, which reads model_, for data during that
    // teardown.
    list_->setModel(nullptr);
}

void UsagePage::showFigures() {
    const UsageSummary& summary = model_.summary();
    setIfChanged(estimate_, summary.estimate);
    setIfChanged(estimateNote_, summary.estimateNote);
    setIfChanged(tokens_, summary.tokens);
    setIfChanged(tokensNote_, summary.tokensNote);
    chart_->setSeries(model_.chart());
    // Index 0 is the list and index 1 is the "no calls" caption.
    calls_->setCurrentIndex(model_.emptyText() ? 1 : 0);
}

void UsagePage::refresh() {
    // When the model reports no change, the list is not reset and keeps its rows as they are.
    if (model_.refresh()) rows_->reload();
    showFigures();
}

void UsagePage::pageShown(Page) {
    // A day may have ended since the page was last on show; on its first
    // show the page was counted just now.
    if (shownBefore_) model_.recount();
    // The flag is set after the check, so only later shows trigger a recount.
    shownBefore_ = true;
    showFigures();
}

} // namespace kavo
