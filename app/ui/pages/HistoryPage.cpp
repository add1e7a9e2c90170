/*
 * Builds the history page: a search bar with a feedback label and a clear button above a stack
 * that shows either the list or an empty-state card. The page owns the HistoryModel; the list
 * model and the delegate both read it by reference. refresh() asks the model whether the listed
 * entries changed and reloads the list, or only repaints it when the playing entry or the idle
 * phase changed since the last call. Clicks on the delegate's buttons and context menu entries are
 * deferred to act(), which finds the entry again by id because the row may have moved or gone.
 */
#include "app/ui/pages/HistoryPage.h"

#include "app/PageContext.h"
#include "app/pages/HistoryTexts.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "app/ui/GlassCard.h"
#include "app/ui/pages/HistoryDelegate.h"
#include "app/ui/pages/HistoryListModel.h"
#include "dictation/AppStore.h"
#include "platform/linux/qt/QtText.h"
#include "trakko/ui/Symbols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kavo {

namespace {

// How long "Kopieret" stays after a copy.
constexpr int feedbackMilliseconds = 2500;

} // namespace

// build() uses model_, which is already created by the time the constructor body runs.
HistoryPage::HistoryPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , session_(context.session)
    , model_(std::make_unique<HistoryModel>(context.session, context.dialogs, context.clipboard)) {
    build();
}

HistoryPage::~HistoryPage() {
    // The view may paint or ask while it goes; it must not find the model gone.
    list_->setModel(nullptr);
}

void HistoryPage::build() {
    setObjectName(QStringLiteral("historyPage"));
    // Fills the page with the brand canvas colour, using the palette set just below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, BrandPainter::kavoCanvas());
    colours.setColor(QPalette::WindowText, BrandPainter::kavoInk());
    setPalette(colours);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 12, 8);
    column->setSpacing(12);

    // The search and the clear button.
    auto* bar = new GlassCard(this, 12);
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(10);
    search_ = new QLineEdit(bar);
    search_->setPlaceholderText(qtText(HistoryTexts::searchPlaceholder));
    search_->setAccessibleName(qtText(HistoryTexts::searchPlaceholder));
    search_->setClearButtonEnabled(true);
    search_->addAction(QIcon(symbolPixmap(QStringLiteral("magnifyingglass"), QSize(14, 14),
                                          Caption::secondaryColour(), devicePixelRatioF())),
                       QLineEdit::LeadingPosition);
    search_->setMinimumHeight(32);
    search_->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid rgba(31,34,33,0.14); border-radius: 8px; padding: 2px 6px;"
        " background: #FBF6F7; } QLineEdit:focus { border-color: #B82961; }"));
    // textEdited fires only on user edits, so changes made by code do not run the search again.
    QObject::connect(search_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { searchEdited(text); });
    barRow->addWidget(search_, 1);
    feedback_ = new Caption(QString(), bar);
    feedback_->setWordWrap(false);
    barRow->addWidget(feedback_);
    clear_ = new QPushButton(qtText(HistoryTexts::clearButton), bar);
    clear_->setAccessibleName(qtText(HistoryTexts::clearButton));
    clear_->setIcon(QIcon(symbolPixmap(QStringLiteral("trash"), QSize(14, 14),
                                       BrandPainter::kavoPink(), devicePixelRatioF())));
    clear_->setMinimumHeight(32);
    clear_->setStyleSheet(QStringLiteral(
        "QPushButton { color: #B82961; border: 1px solid rgba(184,41,97,0.35); border-radius: 8px;"
        " padding: 4px 12px; background: white; }"
        " QPushButton:hover { background: rgba(246,190,218,0.35); }"
        " QPushButton:disabled { color: rgba(31,34,33,0.35); border-color: rgba(31,34,33,0.12); "
        "}"));
    // Clears through the model, then refreshes at once so the list, the clear button and the empty
    // state update.
    QObject::connect(clear_, &QPushButton::clicked, this, [this] {
        model_->clear();
        refresh();
    });
    barRow->addWidget(clear_);
    bar->content()->addLayout(barRow);
    column->addWidget(bar);

    body_ = new QStackedWidget(this);

    // The list model and the delegate read the same HistoryModel that the page owns; neither holds
    // a copy of the rows.
    rows_ = new HistoryListModel(*model_, this);
    delegate_ = new HistoryDelegate(*model_, this);
    // The entry is carried by id, not by row index, so act() finds it even if the list shifts
    // before it runs.
    delegate_->onAction = [this](const Uuid& id, HistoryAction action) {
        // The action may remove or rebuild the very row that was clicked:
        // it runs once the click has returned.
        QTimer::singleShot(0, this, [this, id, action] { act(id, action); });
    };
    list_ = new QListView(body_);
    list_->setObjectName(QStringLiteral("historyList"));
    list_->setAccessibleName(qtText(title(Page::history)));
    list_->setModel(rows_);
    list_->setItemDelegate(delegate_);
    // Every row has the delegate's fixed height, so the view does not ask for each row's size.
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Nothing is selected; the delegate shows the focused row with an outline instead.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    // Right-clicks and the menu key send customContextMenuRequested, handled by showContextMenu.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    QObject::connect(list_, &QListView::customContextMenuRequested, this,
                     [this](const QPoint& position) { showContextMenu(position); });
    body_->addWidget(list_);

    auto* empty = new GlassCard(body_, 32);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    emptyTitle_ = new QLabel(empty);
    emptyTitle_->setTextFormat(Qt::PlainText);
    QFont heading = emptyTitle_->font();
    heading.setPointSizeF(13);
    heading.setWeight(QFont::DemiBold);
    emptyTitle_->setFont(heading);
    emptyTitle_->setAlignment(Qt::AlignHCenter);
    emptyDetail_ = new Caption(QString(), empty);
    emptyDetail_->setAlignment(Qt::AlignHCenter);
    auto* mark = new QLabel(empty);
    mark->setPixmap(symbolPixmap(qtText(icon(Page::history)), QSize(28, 28),
                                 BrandPainter::kavoPink(), devicePixelRatioF()));
    mark->setAlignment(Qt::AlignHCenter);
    empty->content()->addStretch(1);
    empty->content()->addWidget(mark);
    empty->content()->addWidget(emptyTitle_);
    empty->content()->addWidget(emptyDetail_);
    empty->content()->addStretch(2);
    // The list is at index 0 and the empty card at index 1; showEmptyOrList switches between them
    // by these numbers.
    body_->addWidget(empty);
    column->addWidget(body_, 1);

    // When a question from the model closes, the page refreshes so its result shows.
    model_->onQuestionClosed = [this] { refresh(); };
    // Stores the starting values so the first refresh() has something to compare against.
    playing_ = session_.playingID();
    idle_ = session_.phase() == AppStore::Phase::idle;
    showEmptyOrList();
    clear_->setEnabled(model_->canClear());
}

void HistoryPage::refresh() {
    // A changed listing needs a full reload. Otherwise the list is repainted only when the playing
    // entry or the idle phase changed, and left alone when neither did.
    if (model_->refresh()) {
        rows_->reload();
    } else if (session_.playingID() != playing_ ||
               (session_.phase() == AppStore::Phase::idle) != idle_) {
        rows_->repaint();
    }
    // Updated after the comparison, ready for the next call.
    playing_ = session_.playingID();
    idle_ = session_.phase() == AppStore::Phase::idle;
    clear_->setEnabled(model_->canClear());
    showEmptyOrList();
}

void HistoryPage::searchEdited(const QString& text) {
    // setSearch reports whether the listing changed; only then is the list reloaded.
    if (model_->setSearch(text.toStdString())) rows_->reload();
    showEmptyOrList();
}

void HistoryPage::showEmptyOrList() {
    // When the model gives an empty state, the card shows its title and detail in place of the
    // list.
    const auto empty = model_->emptyState();
    if (empty) {
        emptyTitle_->setText(qtText(empty->title));
        emptyDetail_->setText(qtText(empty->detail));
        body_->setCurrentIndex(1);
    } else {
        body_->setCurrentIndex(0);
    }
}

void HistoryPage::flash(const QString& text) {
    feedback_->setText(text);
    // The timer belongs to the label and clears it only if it still shows this text. Example: a
    // copy at 0 ms and a direct copy at 1000 ms; at 2500 ms the first timer finds other text and
    // leaves it, and the second clears it at 3500 ms.
    QTimer::singleShot(feedbackMilliseconds, feedback_, [label = feedback_, text] {
        if (label->text() == text) label->clear();
    });
}

void HistoryPage::act(const Uuid& id, HistoryAction action) {
    const auto index = model_->indexOf(id);
    // The entry is gone by the time the deferred call runs, so there is nothing to do.
    if (!index) return;
    switch (action) {
    case HistoryAction::play:
        model_->play(*index);
        break;
    case HistoryAction::copy:
        // The confirmation shows only when the copy succeeded.
        if (model_->copy(*index)) flash(QStringLiteral("Kopieret"));
        break;
    case HistoryAction::copyDirect:
        if (model_->copyDirectText(*index)) flash(QStringLiteral("Direkte tekst kopieret"));
        break;
    case HistoryAction::retry:
        model_->retry(*index);
        break;
    case HistoryAction::remove:
        model_->remove(*index);
        break;
    }
}

void HistoryPage::showContextMenu(const QPoint& position) {
    const QModelIndex index = list_->indexAt(position);
    // A right-click below the last row opens no menu.
    if (!index.isValid()) return;
    const HistoryRow row = model_->row(static_cast<std::size_t>(index.row()));
    auto* menu = new QMenu(list_);
    menu->setObjectName(QStringLiteral("historyMenu"));
    // The menu deletes itself when it closes; its parent is the list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Uses the same areas as the delegate, so the menu lists the row's buttons in the same order
    // (remove, retry, copy, then play and copyDirect when present), enabled the same way.
    for (const HistoryDelegate::Area& area :
         HistoryDelegate::areas(list_->visualRect(index), row)) {
        QAction* entry = menu->addAction(HistoryDelegate::name(area.action, row));
        entry->setEnabled(area.enabled);
        const Uuid id = row.id;
        const HistoryAction action = area.action;
        QObject::connect(entry, &QAction::triggered, this, [this, id, action] {
            // Deferred like the delegate's clicks, so the action runs after the menu's signal has
            // returned.
            QTimer::singleShot(0, this, [this, id, action] { act(id, action); });
        });
    }
    // The position from customContextMenuRequested is in viewport coordinates, so it is mapped
    // from the viewport to the screen.
    menu->popup(list_->viewport()->mapToGlobal(position));
}

} // namespace kavo
