#pragma once

#include "app/pages/HistoryModel.h"
#include "app/ui/DashboardPage.h"
#include "app/ui/pages/HistoryAction.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace kavo {

class AppStore;
class HistoryDelegate;
class HistoryListModel;
struct PageContext;

// "Historik": a search over the dictations, the list of entries with their
// actions (a virtualised list: one delegate draws every row), and
// "Slet historik" behind a confirmation.
class HistoryPage final : public DashboardPage {
public:
    HistoryPage(const PageContext& context, QWidget* parent);
    ~HistoryPage() override;

    void refresh() override;

    HistoryModel& model() { return *model_; }
    QListView* list() const { return list_; }
    // Runs an entry's action as its button or menu entry does.
    void act(const Uuid& id, HistoryAction action);

private:
    void build();
    void showContextMenu(const QPoint& position);
    void searchEdited(const QString& text);
    void showEmptyOrList();
    void flash(const QString& text);

    AppStore& session_;
    std::unique_ptr<HistoryModel> model_;
    HistoryListModel* rows_ = nullptr;
    HistoryDelegate* delegate_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* feedback_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyDetail_ = nullptr;
    // What the rows showed at the last refresh, besides the entries.
    std::optional<Uuid> playing_;
    bool idle_ = true;
};

} // namespace kavo
