#pragma once

#include "app/pages/HistoryRow.h"
#include "app/ui/pages/HistoryAction.h"

#include <QStyledItemDelegate>
#include <functional>
#include <utility>
#include <vector>

namespace kavo {

class HistoryModel;

// Draws one history entry as a card: when and where, the text, badges,
// duration and words, and its actions as small buttons. A click on an
// open action calls onAction with the entry's id; the owner acts once the
// click has returned (the action may remove the very row).
class HistoryDelegate final : public QStyledItemDelegate {
public:
    static constexpr int rowHeight = 132;

    HistoryDelegate(const HistoryModel& model, QObject* parent);

    std::function<void(const Uuid& id, HistoryAction action)> onAction;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    struct Area {
        HistoryAction action;
        QRect rect;
        bool enabled;
    };
    // Where a row's actions are, in the row's rectangle.
    static std::vector<Area> areas(const QRect& rowRect, const HistoryRow& row);
    // The action's accessible name for this row ("Afspil indtaling", "Stop" ...).
    static QString name(HistoryAction action, const HistoryRow& row);

private:
    const HistoryModel& model_;
};

} // namespace kavo
