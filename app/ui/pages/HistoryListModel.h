#pragma once

#include <QAbstractListModel>

namespace kavo {

class HistoryModel;

// The listed history entries for a QListView: one row per entry, read from
// the history model when the view asks (only the visible rows are asked).
class HistoryListModel final : public QAbstractListModel {
public:
    HistoryListModel(const HistoryModel& model, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const HistoryModel& history() const { return model_; }

    // Other entries are listed: lay the list out again.
    void reload();
    // The same entries with other states (playing, busy): repaint.
    void repaint();

private:
    const HistoryModel& model_;
};

} // namespace kavo
