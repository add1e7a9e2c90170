#pragma once

#include <QAbstractListModel>

namespace kavo {

class UsageModel;

// The ledger's calls for a QListView, newest first, read from the usage
// model when the view asks (only the visible rows are asked).
class UsageListModel final : public QAbstractListModel {
public:
    UsageListModel(const UsageModel& model, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The ledger changed: lay the list out again.
    void reload();

private:
    const UsageModel& model_;
};

} // namespace kavo
